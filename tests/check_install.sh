#!/usr/bin/env bash
# Installs the build into a scratch prefix, plainly and under DESTDIR, and
# checks that the binary and the man page land where they belong.
#   check_install.sh CMAKE BUILD_DIR BINARY_NAME
set -u
cmake=$1 build=$2 bin=$3
. "$(dirname "$0")/harness.sh"
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
failed=0
check() {
  for file in "$1/bin/$bin" "$1/share/man/man1/beangen.1"; do
    [ -f "$file" ] || { echo "missing: $file"; failed=1; }
  done
  [ -x "$1/bin/$bin" ] || { echo "not executable: $1/bin/$bin"; failed=1; }
}
"$cmake" --install "$build" --prefix "$work/prefix" > /dev/null || exit 1
check "$work/prefix"
DESTDIR="$work/stage" "$cmake" --install "$build" --prefix /usr/local > /dev/null || exit 1
check "$work/stage/usr/local"
bin=$work/prefix/bin/$bin
printf 'P int x' | run_beangen > /dev/null || { echo "installed binary fails"; failed=1; }
exit $failed
