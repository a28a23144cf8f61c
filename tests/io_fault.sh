#!/usr/bin/env bash
# Runs beangen into one I/O fault and checks that it fails honestly: exit
# status 1, one line on standard error, and no class text on standard output.
# The check `arguments`: a file given as an argument is not read, and one
# line on standard error says so, the output and status unchanged.
#   io_fault.sh BINARY CHECK [sanitized]
# Exits 77 (skipped) where the check cannot run.
set -u
bin=$1 check=$2 sanitized=${3:-}
. "$(dirname "$0")/harness.sh"
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
example="$(dirname "$0")/../examples/Person.txt"

# Writes a description whose class text is far larger than a pipe holds, and
# prints its path.
big() {
  { echo Big; for i in $(seq 20000); do echo "String field$i"; done; } > "$work/big.txt"
  echo "$work/big.txt"
}

# expect STATUS STDERR [empty]: compares with the last run's exit status and
# standard error, which must be STDERR and one line end, as the platform
# writes it; with `empty`, standard output must be empty. STDERR may end in
# `*` where the reason is the C runtime's own and differs between systems.
expect() {
  local failed=0 errors
  if [ "$status" != "$1" ]; then echo "exit status $status, expected $1"; failed=1; fi
  errors=$(cat "$work/err"; echo .)
  errors=${errors%.}
  local line_end=$'\n'
  [ -n "$windows" ] && line_end=$'\r\n'
  if [ -z "$2" ]; then
    [ -z "$errors" ] || { echo "standard error: '$errors', expected nothing"; failed=1; }
  elif [[ "$errors" != $2$line_end ]] || [ "$(printf %s "$errors" | wc -l)" != 1 ]; then
    echo "standard error: '$(head -c 500 "$work/err" | od -c)', expected one line '$2'"
    failed=1
  fi
  if [ -n "${3:-}" ] && [ -s "$work/out" ]; then
    echo "standard output should be empty, has $(wc -c < "$work/out") bytes"; failed=1
  fi
  exit $failed
}

# needs_dev_full: skips where /dev/full is not a disk that is always full.
needs_dev_full() {
  skip_on_windows "no /dev/full"
  if [ ! -c /dev/full ]; then echo "SKIPPED: no /dev/full"; exit 77; fi
}

case $check in
  arguments)
    # A file named as an argument is not read, whatever standard input is:
    # what it holds is read (here nothing), and one line says so.
    note="beangen: the description is read on standard input, not from arguments, which are ignored: run beangen < FILE"
    run_beangen Person.txt < "$example" > "$work/out" 2> "$work/err"; status=$?
    run_beangen < "$example" > "$work/expected" 2> /dev/null
    cmp -s "$work/out" "$work/expected" || { echo "the class text differs with an argument"; exit 1; }
    [ "$status" = 0 ] || { echo "exit status $status with an argument, expected 0"; exit 1; }
    run_beangen "$example" < /dev/null > "$work/out" 2> "$work/err"; status=$?
    [ "$(cat "$work/out")" = "Error. Usage: " ] ||
      { echo "standard output: '$(cat "$work/out")', expected 'Error. Usage: '"; exit 1; }
    expect 1 "$note" ;;
  dev_full)
    needs_dev_full
    run_beangen < "$example" > /dev/full 2> "$work/err"; status=$?
    expect 1 "beangen: write error: No space left on device" ;;
  error_text_to_dev_full)
    needs_dev_full
    printf 'Point x int' | run_beangen > /dev/full 2> "$work/err"; status=$?
    expect 1 "beangen: write error: No space left on device" ;;
  closed_stdout)
    run_beangen < "$example" >&- 2> "$work/err"; status=$?
    expect 1 "beangen: write error: Bad file descriptor" ;;
  stdin_directory)
    skip_on_windows "a directory cannot be standard input"
    run_beangen < / > "$work/out" 2> "$work/err"; status=$?
    expect 1 "beangen: read error: Is a directory" empty ;;
  closed_stdin)
    reason="Bad file descriptor"
    [ -n "$windows" ] && reason="*"
    run_beangen <&- > "$work/out" 2> "$work/err"; status=$?
    expect 1 "beangen: read error: $reason" empty ;;
  epipe_with_sigpipe_ignored)
    # Windows has no SIGPIPE: a write into a pipe that nobody reads fails
    # there always, with the runtime's reason.
    reason="Broken pipe"
    [ -n "$windows" ] && reason="*"
    big=$(big)
    (trap '' PIPE; run_beangen < "$big" 2> "$work/err" | head -c 1 > /dev/null
     exit "${PIPESTATUS[0]}"); status=$?
    expect 1 "beangen: write error: $reason" ;;
  sigpipe_default)
    skip_on_windows "no SIGPIPE"
    # The caller (a CI runner, say) may ignore SIGPIPE, and a shell cannot
    # undo that for its children; env can.
    if ! env --default-signal=PIPE true 2> /dev/null; then
      echo "SKIPPED: env cannot restore the default SIGPIPE disposition"
      exit 77
    fi
    big=$(big)
    env --default-signal=PIPE "${beangen_wrapper[@]}" "${beangen_emulator[@]}" "$bin" < "$big" \
      2> "$work/err" | head -c 1 > /dev/null
    status=${PIPESTATUS[0]}
    expect 141 "" ;;
  sparse_file)
    # A terabyte that is mostly a hole: the answer comes from the first
    # bytes, as through a pipe, with no memory taken for the rest.
    printf 'P bad x\n' > "$work/sparse"
    if ! truncate -s 1T "$work/sparse" 2> /dev/null; then
      echo "SKIPPED: this file system has no sparse files"
      exit 77
    fi
    run_beangen < "$work/sparse" > "$work/out" 2> "$work/err"; status=$?
    if [ "$(cat "$work/out")" != "$(printf 'Invalid type: bad\nError. Usage: ' | as_written)" ]; then
      echo "standard output: '$(head -c 200 "$work/out")'"; exit 1
    fi
    expect 1 "" ;;
  gives_back_the_rest)
    skip_on_windows "a text stream's reads do not count file offsets"
    # As head does: a command after beangen on the same file reads on from
    # just after the token that stopped it.
    { echo "Point int x"; for i in $(seq 30000); do echo "int f$i"; done
      echo "Bad rest of the input"; echo "and more"; } > "$work/in"
    { run_beangen > "$work/out" 2> "$work/err"; echo "status $?" > "$work/status"
      cat > "$work/rest"; } < "$work/in"
    if [ "$(cat "$work/rest")" != "$(printf ' rest of the input\nand more')" ]; then
      echo "left behind: '$(head -c 200 "$work/rest")'"; exit 1
    fi
    [ "$(cat "$work/status")" = "status 1" ] || { cat "$work/status"; exit 1; }
    exit 0 ;;
  out_of_memory)
    skip_on_windows "ulimit -v does not bound a Windows process"
    skip_under_emulator "ulimit -v would bound the emulator's own address space"
    if [ -n "$sanitized" ]; then
      echo "SKIPPED: the sanitizers' runtime cannot start under a lowered ulimit -v"
      exit 77
    fi
    if ! (ulimit -v 100000) 2> /dev/null; then
      echo "SKIPPED: ulimit -v cannot lower the address space here"
      exit 77
    fi
    { echo Huge; yes 'String abcdefghijklmnop'; } | head -c 400000000 |
      (ulimit -v 100000 && exec "$bin") > "$work/out" 2> "$work/err"
    status=${PIPESTATUS[2]}
    expect 1 "beangen: out of memory" empty ;;
  large_file_gives_back)
    skip_on_windows "a text stream's reads do not count file offsets"
    # Past 2 GiB, where a 32-bit file offset ends: the command after beangen
    # still reads on from just after the rejected token.
    printf 'P int x Bad rest\n' > "$work/large"
    if ! truncate -s 3G "$work/large" 2> /dev/null; then
      echo "SKIPPED: this file system has no sparse files"
      exit 77
    fi
    { run_beangen > "$work/out" 2> "$work/err"; echo "status $?" > "$work/status"
      head -c 6 > "$work/rest"; } < "$work/large"
    if [ "$(od -An -c "$work/rest" | tr -s ' ')" != " r e s t \n" ]; then
      echo "left behind: '$(od -An -c "$work/rest")'"; exit 1
    fi
    [ "$(cat "$work/status")" = "status 1" ] || { cat "$work/status" "$work/err"; exit 1; }
    exit 0 ;;
  nonblocking_stdout|nonblocking_stdin)
    skip_on_windows "a Windows pipe has no non-blocking mode for the C runtime"
    command -v perl > /dev/null || { echo "SKIPPED: no perl to set O_NONBLOCK"; exit 77; }
    # As an event loop hands its pipes to a child: non-blocking, with the
    # other end busy for a while. The whole class must arrive, with no error.
    side=${check#nonblocking_}
    nonblocking() {
      perl -MFcntl -e 'my $fh = shift eq "stdin" ? \*STDIN : \*STDOUT;
        fcntl($fh, F_SETFL, fcntl($fh, F_GETFL, 0) | O_NONBLOCK) or die "fcntl: $!";
        exec { $ARGV[0] } @ARGV or die "exec: $!"' "$side" \
        "${beangen_wrapper[@]}" "${beangen_emulator[@]}" "$bin"
    }
    big=$(big)
    run_beangen < "$big" > "$work/expected" 2> /dev/null
    if [ "$side" = stdout ]; then
      nonblocking < "$big" 2> "$work/err" | { sleep 1; cat; } > "$work/out"
      status=${PIPESTATUS[0]}
    else
      { sleep 1; cat "$big"; } | nonblocking > "$work/out" 2> "$work/err"
      status=${PIPESTATUS[1]}
    fi
    if ! cmp -s "$work/out" "$work/expected"; then
      echo "the class came out as $(wc -c < "$work/out") bytes of $(wc -c < "$work/expected")"
      cat "$work/err"
      exit 1
    fi
    expect 0 "" ;;
  *)
    echo "unknown check $check"; exit 2 ;;
esac
