#!/usr/bin/env bash
# Installs the build into a scratch prefix, plainly and under DESTDIR, and
# checks that every file lands where it belongs: on POSIX the binary, the
# gzipped man page and the copyright; on Windows one flat folder with the
# program, the README and the license; and the CMake package.
#   check_install.sh CMAKE BUILD_DIR BINARY_NAME
set -u
cmake=$1 build=$2 bin=$3
. "$(dirname "$0")/harness.sh"
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
failed=0
cmake_files=(share/cmake/beangen/beangenConfig.cmake share/cmake/beangen/beangenConfigVersion.cmake
             share/cmake/beangen/beangenTargets.cmake share/cmake/beangen/BeangenGenerateJava.cmake
             share/cmake/beangen/beangen_generate.cmake)
if [ -n "$windows" ]; then
  program=$bin
  files=("$bin" README.md LICENSE "${cmake_files[@]}")
else
  program=bin/$bin
  files=("bin/$bin" share/man/man1/beangen.1.gz share/doc/beangen/copyright "${cmake_files[@]}")
fi
check() {
  for file in "${files[@]}"; do
    [ -f "$1/$file" ] || { echo "missing: $1/$file"; failed=1; }
  done
  [ -x "$1/$program" ] || { echo "not executable: $1/$program"; failed=1; }
}
"$cmake" --install "$build" --prefix "$work/prefix" > /dev/null || exit 1
check "$work/prefix"
DESTDIR="$work/stage" "$cmake" --install "$build" --prefix /usr/local > /dev/null || exit 1
check "$work/stage/usr/local"
bin=$work/prefix/$program
printf 'P int x' | run_beangen > /dev/null || { echo "installed binary fails"; failed=1; }
exit $failed
