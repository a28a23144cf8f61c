#!/usr/bin/env bash
# bench/run judges what does not vary from run to run by its exit status: a
# small run passes, whatever its times, where memory is allowed plenty; the
# same run fails where the memory allowed is less than any run needs, and
# where an output's checksum is another.
#   check_bench.sh BUILD_DIR SOURCE_DIR
set -u
build=$1 source=$2
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }
small=(--build "$build" --sizes 1000 --runs 1 --spaces-mb 1 --names-mb 2)
"$source/bench/run" "${small[@]}" --memory-slack-mib 1000 > "$work/good" 2>&1 ||
  { cat "$work/good"; fail "a small run of bench/run"; }
"$source/bench/run" "${small[@]}" --memory-slack-mib 0 > "$work/memory" 2>&1
status=$?
[ "$status" = 1 ] || { cat "$work/memory"; fail "bench/run exits $status on memory over its limit"; }
grep -q ' MISSED |' "$work/memory" || { cat "$work/memory"; fail "no memory said MISSED"; }
sed 's/^\(spaces \)./\10/' "$source/bench/checksums.txt" > "$work/checksums"
"$source/bench/run" "${small[@]}" --memory-slack-mib 1000 --checksums "$work/checksums" \
  > "$work/output" 2>&1
status=$?
[ "$status" = 1 ] || { cat "$work/output"; fail "bench/run exits $status on an output that differs"; }
grep -q 'spaces.*| DIFFERS$' "$work/output" || { cat "$work/output"; fail "no output said DIFFERS"; }
echo "bench/run fails on memory over its limit and on an output that differs, and passes a small run"
