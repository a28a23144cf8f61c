#!/usr/bin/env bash
# Installs the build into a scratch prefix, plainly and under DESTDIR, and
# checks that every file lands where it belongs: on POSIX the binary, the
# gzipped man pages, the copyright, the changelog and the shells'
# completions; on Windows one flat folder with the programs, the README, the
# license and the changelog; and the CMake package.
#   check_install.sh CMAKE BUILD_DIR BINARY_NAME
set -u
cmake=$1 build=$2 bin=$3
. "$(dirname "$0")/harness.sh"
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
failed=0
cmake_files=(share/cmake/beangen/beangenConfig.cmake share/cmake/beangen/beangenConfigVersion.cmake
             share/cmake/beangen/beangenTargets.cmake share/cmake/beangen/BeangenGenerateJava.cmake)
build_bin=${bin/beangen/beangen-build}
if [ -n "$windows" ]; then
  program=$bin build_program=$build_bin
  files=("$bin" "$build_bin" README.md LICENSE CHANGELOG.md "${cmake_files[@]}")
else
  program=bin/$bin build_program=bin/$build_bin
  files=("bin/$bin" "bin/$build_bin" share/man/man1/beangen.1.gz share/man/man1/beangen-build.1.gz
         share/doc/beangen/copyright share/doc/beangen/CHANGELOG.md
         share/bash-completion/completions/beangen-build share/zsh/site-functions/_beangen-build
         share/fish/vendor_completions.d/beangen-build.fish "${cmake_files[@]}")
fi
check() {
  for file in "${files[@]}"; do
    [ -f "$1/$file" ] || { echo "missing: $1/$file"; failed=1; }
  done
  for file in "$program" "$build_program"; do
    [ -x "$1/$file" ] || { echo "not executable: $1/$file"; failed=1; }
  done
}
"$cmake" --install "$build" --prefix "$work/prefix" > /dev/null || exit 1
check "$work/prefix"
DESTDIR="$work/stage" "$cmake" --install "$build" --prefix /usr/local > /dev/null || exit 1
check "$work/stage/usr/local"
bin=$work/prefix/$program
printf 'P int x' | run_beangen > /dev/null || { echo "installed beangen fails"; failed=1; }
printf 'P int x' > "$work/P.txt"
bin=$work/prefix/$build_program
run_beangen -d "$work/gen" "$work/P.txt" || { echo "installed beangen-build fails"; failed=1; }
exit $failed
