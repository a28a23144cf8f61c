#!/usr/bin/env bash
# Runs beangen on one case: CASE.in on standard input; standard output must
# equal CASE.out as the platform's text stream writes it (each LF as CR LF on
# Windows), the exit status CASE.status, and standard error must stay empty.
# Where Windows reads the input differently (Ctrl-Z ends it there),
# CASE.windows.out and CASE.windows.status hold its expectations.
#   run_case.sh BINARY CASE
set -u
bin=$1 case=$2
. "$(dirname "$0")/harness.sh"
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT

expected=$case
if [ -n "$windows" ] && [ -f "$case.windows.out" ]; then
  expected=$case.windows
fi
as_written < "$expected.out" > "$work/expected"

run_beangen < "$case.in" > "$work/out" 2> "$work/err"
status=$?
failed=0
if [ "$status" != "$(cat "$expected.status")" ]; then
  echo "exit status $status, expected $(cat "$expected.status")"
  failed=1
fi
if ! cmp -s "$work/out" "$work/expected"; then
  echo "standard output differs from $expected.out:"
  diff <(od -c "$work/expected") <(od -c "$work/out") | head -20
  failed=1
fi
if [ -s "$work/err" ]; then
  echo "unexpected standard error:"
  head -c 2000 "$work/err"
  failed=1
fi
exit $failed
