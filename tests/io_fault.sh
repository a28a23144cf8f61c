#!/usr/bin/env bash
# Runs beangen into one I/O fault and checks that it fails honestly: exit
# status 1, one line on standard error, and no class text on standard output.
#   io_fault.sh BINARY CHECK [sanitized]
# Exits 77 (skipped) where the check cannot run.
set -u
bin=$1 check=$2 sanitized=${3:-}
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
example="$(dirname "$0")/../examples/Person.txt"

# Writes a description whose class text is far larger than a pipe holds, and
# prints its path.
big() {
  { echo Big; for i in $(seq 20000); do echo "String field$i"; done; } > "$work/big.txt"
  echo "$work/big.txt"
}

# expect STATUS STDERR: compares with the last run's status and files.
expect() {
  local failed=0
  if [ "$status" != "$1" ]; then echo "exit status $status, expected $1"; failed=1; fi
  if [ "$(cat "$work/err")" != "$2" ]; then
    echo "standard error: '$(head -c 500 "$work/err")', expected '$2'"; failed=1
  fi
  if [ -n "${3:-}" ] && [ -s "$work/out" ]; then
    echo "standard output should be empty, has $(wc -c < "$work/out") bytes"; failed=1
  fi
  exit $failed
}

case $check in
  dev_full)
    "$bin" < "$example" > /dev/full 2> "$work/err"; status=$?
    expect 1 "beangen: write error: No space left on device" ;;
  error_text_to_dev_full)
    printf 'Point x int' | "$bin" > /dev/full 2> "$work/err"; status=$?
    expect 1 "beangen: write error: No space left on device" ;;
  closed_stdout)
    "$bin" < "$example" >&- 2> "$work/err"; status=$?
    expect 1 "beangen: write error: Bad file descriptor" ;;
  stdin_directory)
    "$bin" < / > "$work/out" 2> "$work/err"; status=$?
    expect 1 "beangen: read error: Is a directory" empty ;;
  closed_stdin)
    "$bin" <&- > "$work/out" 2> "$work/err"; status=$?
    expect 1 "beangen: read error: Bad file descriptor" empty ;;
  epipe_with_sigpipe_ignored)
    big=$(big)
    (trap '' PIPE; "$bin" < "$big" 2> "$work/err" | head -c 1 > /dev/null
     exit "${PIPESTATUS[0]}"); status=$?
    expect 1 "beangen: write error: Broken pipe" ;;
  sigpipe_default)
    big=$(big)
    (trap - PIPE; "$bin" < "$big" 2> "$work/err" | head -c 1 > /dev/null
     exit "${PIPESTATUS[0]}"); status=$?
    expect 141 "" ;;
  out_of_memory)
    if [ -n "$sanitized" ]; then
      echo "SKIPPED: the sanitizers' runtime cannot start under a lowered ulimit -v"
      exit 77
    fi
    { echo Huge; yes 'String abcdefghijklmnop'; } | head -c 400000000 |
      (ulimit -v 100000 && exec "$bin") > "$work/out" 2> "$work/err"
    status=${PIPESTATUS[2]}
    expect 1 "beangen: out of memory" empty ;;
  *)
    echo "unknown check $check"; exit 2 ;;
esac
