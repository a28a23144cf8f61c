#!/usr/bin/env bash
# Runs beangen on one case: CASE.in on standard input; standard output must
# equal CASE.out byte for byte, the exit status CASE.status, and standard
# error must stay empty. BEANGEN_WRAPPER, if set, is a command to run the
# binary under, such as valgrind.
set -u
bin=$1 case=$2
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT

${BEANGEN_WRAPPER:-} "$bin" < "$case.in" > "$work/out" 2> "$work/err"
status=$?
failed=0
if [ "$status" != "$(cat "$case.status")" ]; then
  echo "exit status $status, expected $(cat "$case.status")"
  failed=1
fi
if ! cmp -s "$work/out" "$case.out"; then
  echo "standard output differs from $case.out:"
  diff <(od -c "$case.out") <(od -c "$work/out") | head -20
  failed=1
fi
if [ -s "$work/err" ]; then
  echo "unexpected standard error:"
  head -c 2000 "$work/err"
  failed=1
fi
exit $failed
