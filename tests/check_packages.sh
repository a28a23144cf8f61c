#!/usr/bin/env bash
# Builds the packages and checks them as a user and Debian's tools would.
#   check_packages.sh linux BUILD_DIR     the .deb and the tarball
#   check_packages.sh windows BUILD_DIR   the zip of a MinGW-w64 build
# BUILD_DIR is a configured and built tree of this source. Exits 77 (skipped)
# where a tool it needs is missing, 1 on the first failed check.
set -euo pipefail
mode=$1 build=$(cd "$2" && pwd)
source=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }
need() {
  for tool in "$@"; do
    command -v "$tool" > /dev/null || { echo "SKIPPED: no $tool"; exit 77; }
  done
}
expected=$source/tests/cases/person.out

# members LISTING EXPECTED...: the listing's names, sorted, must be these.
members() {
  local listing=$1; shift
  diff <(sort "$listing") <(printf '%s\n' "$@" | sort) > "$work/diff" ||
    { cat "$work/diff"; fail "members of the package"; }
}

case $mode in
  linux)
    need dpkg-deb lintian cpack gzip
    deb=$build/beangen_${version}-1_$(dpkg --print-architecture).deb
    tarball=$build/beangen-${version}-Linux.tar.gz
    (cd "$build" && cpack > /dev/null)
    [ -f "$deb" ] || fail "no $deb"
    [ -f "$tarball" ] || fail "no $tarball"

    echo "== lintian $(basename "$deb")"
    lintian --display-info "$deb" 2>&1 | grep -v 'running with root privileges' | tee "$work/lintian" || true
    if grep -qE '^(E|W):' "$work/lintian"; then fail "lintian reports errors or warnings"; fi

    echo "== dpkg-deb -c"
    dpkg-deb -c "$deb" | tee "$work/contents"
    awk '{ print $6 }' "$work/contents" > "$work/names"
    members "$work/names" ./usr/ ./usr/bin/ ./usr/bin/beangen ./usr/lib/ ./usr/lib/cmake/ \
      ./usr/lib/cmake/beangen/ ./usr/lib/cmake/beangen/beangenConfig.cmake \
      ./usr/lib/cmake/beangen/beangenConfigVersion.cmake \
      ./usr/lib/cmake/beangen/beangenTargets.cmake \
      ./usr/lib/cmake/beangen/beangenTargets-release.cmake \
      ./usr/lib/cmake/beangen/BeangenGenerateJava.cmake \
      ./usr/lib/cmake/beangen/beangen_generate.cmake ./usr/share/ ./usr/share/doc/ \
      ./usr/share/doc/beangen/ ./usr/share/doc/beangen/changelog.Debian.gz \
      ./usr/share/doc/beangen/copyright ./usr/share/lintian/ ./usr/share/lintian/overrides/ \
      ./usr/share/lintian/overrides/beangen ./usr/share/man/ ./usr/share/man/man1/ \
      ./usr/share/man/man1/beangen.1.gz
    # Owned by root; folders 0755, files 0644, the program 0755.
    awk '$2 != "root/root" { print "owner:", $0; bad = 1 }
         $6 ~ /\/$/ && $1 != "drwxr-xr-x" { print "mode:", $0; bad = 1 }
         $6 == "./usr/bin/beangen" && $1 != "-rwxr-xr-x" { print "mode:", $0; bad = 1 }
         $6 !~ /\/$/ && $6 != "./usr/bin/beangen" && $1 != "-rw-r--r--" { print "mode:", $0; bad = 1 }
         END { exit bad }' "$work/contents" || fail "owners and modes"

    dpkg-deb -x "$deb" "$work/deb"
    "$work/deb/usr/bin/beangen" < "$source/examples/Person.txt" > "$work/out" ||
      fail "the packaged beangen fails"
    cmp "$work/out" "$expected" || fail "the packaged beangen prints another class"
    if readelf -S "$work/deb/usr/bin/beangen" | grep -q '\.symtab'; then
      fail "the packaged beangen is not stripped"
    fi
    for gz in usr/share/man/man1/beangen.1.gz usr/share/doc/beangen/changelog.Debian.gz; do
      gzip -t "$work/deb/$gz" || fail "$gz is not gzip"
      # gzip -n: no name, and a time of 0, in the header.
      [ "$(od -An -tx1 -j3 -N5 "$work/deb/$gz" | tr -d ' ')" = 0000000000 ] ||
        fail "$gz keeps a name or a time"
    done
    grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
      "$work/deb/usr/share/doc/beangen/copyright" || fail "copyright is not machine-readable"
    zcat "$work/deb/usr/share/man/man1/beangen.1.gz" | grep -q "beangen $version" ||
      fail "the man page does not show $version"
    zcat "$work/deb/usr/share/doc/beangen/changelog.Debian.gz" | head -1 |
      grep -q "^beangen ($version-1)" || fail "the changelog is not of $version-1"

    echo "== tar tzf $(basename "$tarball")"
    tar tzf "$tarball" | tee "$work/names"
    p=beangen-${version}-Linux
    members "$work/names" "$p/bin/" "$p/bin/beangen" "$p/lib/" "$p/lib/cmake/" \
      "$p/lib/cmake/beangen/" "$p/lib/cmake/beangen/beangenConfig.cmake" \
      "$p/lib/cmake/beangen/beangenConfigVersion.cmake" \
      "$p/lib/cmake/beangen/beangenTargets.cmake" \
      "$p/lib/cmake/beangen/beangenTargets-release.cmake" \
      "$p/lib/cmake/beangen/BeangenGenerateJava.cmake" \
      "$p/lib/cmake/beangen/beangen_generate.cmake" "$p/share/" "$p/share/doc/" \
      "$p/share/doc/beangen/" "$p/share/doc/beangen/copyright" "$p/share/man/" \
      "$p/share/man/man1/" "$p/share/man/man1/beangen.1.gz"
    tar xzf "$tarball" -C "$work"
    "$work/$p/bin/beangen" < "$source/examples/Person.txt" | cmp - "$expected" ||
      fail "the tarball's beangen prints another class"

    echo "== a second build of the same commit"
    cmake -S "$source" -B "$work/again" -DCMAKE_BUILD_TYPE=Release -DBEANGEN_TESTS=OFF \
      -DBEANGEN_BENCH=OFF > /dev/null
    cmake --build "$work/again" -j > /dev/null
    (cd "$work/again" && cpack -G DEB > /dev/null)
    if cmp "$deb" "$work/again/$(basename "$deb")"; then
      echo "$(basename "$deb"): byte-identical, sha256 $(sha256sum < "$deb" | cut -d' ' -f1)"
    else
      fail "two builds give different packages"
    fi
    ;;
  windows)
    need cpack unzip
    zip=$build/beangen-${version}-win64.zip
    (cd "$build" && cpack > /dev/null)
    [ -f "$zip" ] || fail "no $zip"
    echo "== unzip -l $(basename "$zip")"
    unzip -l "$zip" | tee "$work/listing"
    unzip -Z1 "$zip" > "$work/names"
    p=beangen-${version}-win64
    members "$work/names" "$p/beangen.exe" "$p/README.md" "$p/LICENSE" "$p/beangen.txt" \
      "$p/lib/" "$p/lib/cmake/" "$p/lib/cmake/beangen/" "$p/lib/cmake/beangen/beangenConfig.cmake" "$p/lib/cmake/beangen/beangenConfigVersion.cmake" \
      "$p/lib/cmake/beangen/beangenTargets.cmake" "$p/lib/cmake/beangen/beangenTargets-release.cmake" \
      "$p/lib/cmake/beangen/BeangenGenerateJava.cmake" "$p/lib/cmake/beangen/beangen_generate.cmake"
    unzip -q "$zip" -d "$work"
    grep -q "beangen $version" "$work/$p/beangen.txt" || fail "beangen.txt does not show $version"
    emulator=${BEANGEN_EMULATOR:-wine}
    command -v "$emulator" > /dev/null || { echo "SKIPPED running beangen.exe: no $emulator"; exit 0; }
    WINEDEBUG=-all "$emulator" "$work/$p/beangen.exe" < "$source/examples/Person.txt" \
      > "$work/out" || fail "the zip's beangen.exe fails"
    perl -pe 's/\n/\r\n/g' "$expected" | cmp - "$work/out" ||
      fail "the zip's beangen.exe prints another class"
    echo "the zip's beangen.exe prints the class, in CR LF lines"
    ;;
  *)
    echo "usage: check_packages.sh linux|windows BUILD_DIR" >&2
    exit 2 ;;
esac
echo "packages: all checks passed"
