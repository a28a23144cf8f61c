#!/usr/bin/env bash
# Builds the packages and checks them as a user and the distributions' tools
# would.
#   check_packages.sh linux BUILD_DIR     the .deb, the tarball and the RPM
#   check_packages.sh cross BUILD_DIR     the .deb and the tarball of a cross
#                                         build, its program run under qemu
#   check_packages.sh windows BUILD_DIR   the zip of a MinGW-w64 build
# BUILD_DIR is a configured and built tree of this source (a cross build with
# its tests, for their emulator script). Exits 77 (skipped) where a tool it
# needs is missing, 1 on the first failed check.
set -euo pipefail
mode=$1 build=$(cd "$2" && pwd)
source=$(cd "$(dirname "$0")/.." && pwd)
cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
version=$(cache CMAKE_PROJECT_VERSION)
# Windows has no sticky bit: under Wine, a sticky /tmp is a folder that every
# user may change, where beangen-build takes no record; the Windows build's
# checks work where its test scripts do (tests/CMakeLists.txt), as a Windows
# user's do in %TEMP%, which is theirs alone.
if [ "$mode" = windows ]; then
  work=$(mktemp -d -p "$(cat "$build/tests/test_tmpdir")")
else
  work=$(mktemp -d)
fi
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }
need() {
  for tool in "$@"; do
    command -v "$tool" > /dev/null || { echo "SKIPPED: no $tool"; exit 77; }
  done
}
expected=$source/tests/cases/person.out
# The program of a native build runs as it is, a cross build's under qemu.
run=()
[ "$mode" = cross ] && run=("$build/tests/emulator.sh")

# members LISTING EXPECTED...: the listing's names, sorted, must be these.
members() {
  local listing=$1; shift
  diff <(sort "$listing") <(printf '%s\n' "$@" | sort) > "$work/diff" ||
    { cat "$work/diff"; fail "members of the package"; }
}

# The plugins' Maven repository is in the packages where the build puts it.
repository=
if ! grep -q '^set(state "none")' "$build/cpack_maven_repository.cmake"; then
  repository=1
fi
version_dirs=(beangen-runner beangen-maven-plugin beangen-gradle-plugin org.beangen.gradle.plugin)
# The files of the repository below PREFIX/share/beangen/maven-repo.
repository_files() {
  [ -n "$repository" ] || return 0
  local r=$1/share/beangen/maven-repo/org/beangen v=$version f
  local a s
  # Each jar with its sources and Javadoc beside it, as a published
  # repository holds them.
  for f in "$r/maven-metadata.xml" \
      $(for a in beangen-runner beangen-maven-plugin beangen-gradle-plugin; do
          for s in .jar -sources.jar -javadoc.jar .pom; do echo "$r/$a/$v/$a-$v$s"; done
        done) \
      "$r/org.beangen.gradle.plugin/$v/org.beangen.gradle.plugin-$v.pom"; do
    printf '%s\n' "$f" "$f.md5" "$f.sha1"
  done
}
repository_folders() {
  [ -n "$repository" ] || return 0
  local r=$1/share/beangen a
  printf '%s\n' "$r/" "$r/maven-repo/" "$r/maven-repo/org/" "$r/maven-repo/org/beangen/"
  for a in "${version_dirs[@]}"; do
    printf '%s\n' "$r/maven-repo/org/beangen/$a/" "$r/maven-repo/org/beangen/$a/$version/"
  done
}

# The installed files under a prefix, and with them every folder that holds
# them, as PREFIX/path.
installed_files() {
  local p=$1
  repository_files "$p"
  printf '%s\n' "$p/bin/beangen" "$p/bin/beangen-build" \
    "$p/share/cmake/beangen/beangenConfig.cmake" \
    "$p/share/cmake/beangen/beangenConfigVersion.cmake" \
    "$p/share/cmake/beangen/beangenTargets.cmake" \
    "$p/share/cmake/beangen/beangenTargets-release.cmake" \
    "$p/share/cmake/beangen/BeangenGenerateJava.cmake" \
    "$p/share/doc/beangen/copyright" "$p/share/doc/beangen/CHANGELOG.md" \
    "$p/share/man/man1/beangen.1.gz" "$p/share/man/man1/beangen-build.1.gz" \
    "$p/share/bash-completion/completions/beangen-build" \
    "$p/share/zsh/site-functions/_beangen-build" \
    "$p/share/fish/vendor_completions.d/beangen-build.fish"
}
installed_folders() {
  local p=$1
  printf '%s\n' "$p/bin/" "$p/share/" "$p/share/cmake/" "$p/share/cmake/beangen/" \
    "$p/share/doc/" "$p/share/doc/beangen/" "$p/share/man/" "$p/share/man/man1/" \
    "$p/share/bash-completion/" "$p/share/bash-completion/completions/" "$p/share/zsh/" \
    "$p/share/zsh/site-functions/" "$p/share/fish/" "$p/share/fish/vendor_completions.d/"
  repository_folders "$p"
}

# runs_example BIN WHAT: beangen in BIN prints the example class, and
# beangen-build writes it.
runs_example() {
  "${run[@]}" "$1/beangen" < "$source/examples/Person.txt" > "$work/out" || fail "$2 fail"
  cmp "$work/out" "$expected" || fail "$2: beangen prints another class"
  rm -rf "$work/gen"
  "${run[@]}" "$1/beangen-build" -d "$work/gen" "$source/examples/Person.txt" || fail "$2 fail"
  cmp "$work/gen/Person.java" "$expected" || fail "$2: beangen-build writes another class"
}

# check_deb DEB ARCHITECTURE: lintian, the control fields, the members, owners
# and modes, the program, the compressed documents.
check_deb() {
  local deb=$1 architecture=$2
  [ -f "$deb" ] || fail "no $deb"
  echo "== dpkg-deb -I $(basename "$deb")"
  dpkg-deb -I "$deb" | tee "$work/info"
  grep -qx " Architecture: $architecture" "$work/info" || fail "the architecture is not $architecture"
  grep -qE '^ Depends: libc6 \(>= [0-9.]+\)' "$work/info" || fail "no dependency on libc6"

  echo "== lintian $(basename "$deb")"
  lintian --display-info "$deb" 2>&1 | grep -v 'running with root privileges' | tee "$work/lintian" || true
  if grep -qE '^(E|W):' "$work/lintian"; then fail "lintian reports errors or warnings"; fi

  echo "== dpkg-deb -c"
  dpkg-deb -c "$deb" | tee "$work/contents"
  awk '{ print $6 }' "$work/contents" > "$work/names"
  local installed
  mapfile -t installed < <(installed_folders ./usr; installed_files ./usr | grep -vx ./usr/share/doc/beangen/CHANGELOG.md)
  members "$work/names" ./usr/ "${installed[@]}" ./usr/share/doc/beangen/changelog.gz \
    ./usr/share/doc/beangen/changelog.Debian.gz ./usr/share/lintian/ \
    ./usr/share/lintian/overrides/ ./usr/share/lintian/overrides/beangen
  # Owned by root; folders 0755, files 0644, the program 0755.
  awk '$2 != "root/root" { print "owner:", $0; bad = 1 }
       $6 ~ /\/$/ && $1 != "drwxr-xr-x" { print "mode:", $0; bad = 1 }
       $6 ~ /^\.\/usr\/bin\/[^\/]+$/ && $1 != "-rwxr-xr-x" { print "mode:", $0; bad = 1 }
       $6 !~ /\/$/ && $6 !~ /^\.\/usr\/bin\// && $1 != "-rw-r--r--" { print "mode:", $0; bad = 1 }
       END { exit bad }' "$work/contents" || fail "owners and modes"

  rm -rf "$work/deb"
  dpkg-deb -x "$deb" "$work/deb"
  runs_example "$work/deb/usr/bin" "the packaged programs"
  for program in beangen beangen-build; do
    if readelf -S "$work/deb/usr/bin/$program" | grep -q '\.symtab'; then
      fail "the packaged $program is not stripped"
    fi
  done
  for gz in usr/share/man/man1/beangen.1.gz usr/share/man/man1/beangen-build.1.gz \
           usr/share/doc/beangen/changelog.Debian.gz usr/share/doc/beangen/changelog.gz; do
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
  zcat "$work/deb/usr/share/doc/beangen/changelog.gz" | grep -q "^## \[$version\]" ||
    fail "the upstream changelog has no entry for $version"
}

# check_tarball TARBALL TOP: the members under TOP, and the program.
check_tarball() {
  local tarball=$1 top=$2
  [ -f "$tarball" ] || fail "no $tarball"
  echo "== tar tzf $(basename "$tarball")"
  tar tzf "$tarball" | tee "$work/names"
  local installed
  mapfile -t installed < <(installed_folders "$top"; installed_files "$top")
  members "$work/names" "${installed[@]}"
  rm -rf "${work:?}/$top"
  tar xzf "$tarball" -C "$work"
  runs_example "$work/$top/bin" "the tarball's programs"
  grep -q "^## \[$version\]" "$work/$top/share/doc/beangen/CHANGELOG.md" ||
    fail "CHANGELOG.md has no entry for $version"
  same_as_carried "$work/$top" "$work/$top/bin/beangen-build" "${top#beangen-"$version"-}"
}

# same_as_carried PREFIX PROGRAM PLATFORM: the runner in PREFIX's repository
# carries the packaged PROGRAM for PLATFORM, byte for byte.
same_as_carried() {
  [ -n "$repository" ] || return 0
  local jar=$1/share/beangen/maven-repo/org/beangen/beangen-runner/$version/beangen-runner-$version.jar
  local name=beangen-build
  case $3 in windows-*) name=beangen-build.exe ;; esac
  unzip -p "$jar" "org/beangen/runner/programs/$3/$name" > "$work/carried" ||
    fail "the runner carries no program for $3"
  cmp "$work/carried" "$2" || fail "the runner's program for $3 is not the packaged one"
  echo "the runner carries the packaged beangen-build for $3, byte for byte"
}

# check_rpm RPM: rpmlint, the header, the files with their owners and modes
# and no Debian-only file, the program, and an install into a scratch root
# that rpm then verifies.
check_rpm() {
  local rpm=$1
  [ -f "$rpm" ] || fail "no $rpm"
  echo "== rpm -qip $(basename "$rpm")"
  rpm -qip "$rpm" 2>&1 | tee "$work/info"
  grep -qE '^License +: MIT$' "$work/info" || fail "the license is not MIT"
  grep -qE '^Group +: Development/Tools$' "$work/info" || fail "no group"
  if grep -qE '^URL' "$work/info"; then fail "a URL that the project does not have"; fi
  if grep -qi 'CPack' "$work/info"; then fail "CPack's own text in the description"; fi

  echo "== rpmlint -c packaging/rpmlint.toml $(basename "$rpm")"
  rpmlint -c "$source/packaging/rpmlint.toml" "$rpm" 2>&1 | tee "$work/rpmlint" || true
  if grep -qE ': (E|W): ' "$work/rpmlint"; then fail "rpmlint reports errors or warnings"; fi

  echo "== rpm -qlvp"
  rpm -qlvp "$rpm" | tee "$work/contents"
  awk '{ print $NF ($1 ~ /^d/ ? "/" : "") }' "$work/contents" > "$work/names"
  # Its own folders, not the system's.
  local installed
  mapfile -t installed < <(repository_folders /usr; installed_files /usr | grep -v '^/usr/bin/')
  members "$work/names" /usr/bin/beangen /usr/bin/beangen-build /usr/share/cmake/beangen/ \
    /usr/share/doc/beangen/ "${installed[@]}"
  awk '$3 != "root" || $4 != "root" { print "owner:", $0; bad = 1 }
       $1 ~ /^d/ && $1 != "drwxr-xr-x" { print "mode:", $0; bad = 1 }
       $NF ~ /^\/usr\/bin\/[^\/]+$/ && $1 != "-rwxr-xr-x" { print "mode:", $0; bad = 1 }
       $1 !~ /^d/ && $NF !~ /^\/usr\/bin\// && $1 != "-rw-r--r--" { print "mode:", $0; bad = 1 }
       END { exit bad }' "$work/contents" || fail "owners and modes"

  mkdir -p "$work/rpm"
  (cd "$work/rpm" && rpm2cpio "$rpm" | cpio -idm --quiet)
  runs_example "$work/rpm/usr/bin" "the RPM's programs"

  echo "== rpm --root SCRATCH -i --nodeps, then rpm -V --nodeps (its files; the C library is not in the scratch root)"
  mkdir -p "$work/root"
  rpm --root "$work/root" --initdb
  rpm --root "$work/root" -i --nodeps "$rpm" 2> "$work/rpm-i.log" ||
    { cat "$work/rpm-i.log"; fail "the RPM does not install"; }
  rpm --root "$work/root" -V --nodeps beangen || fail "rpm -V finds the installed files changed"
  runs_example "$work/root/usr/bin" "the installed programs"
  rpm --root "$work/root" -e beangen || fail "the RPM does not uninstall"
  [ -z "$(find "$work/root/usr" -name '*beangen*' 2> /dev/null)" ] ||
    fail "uninstalling leaves files of beangen"
  echo "installed, verified and removed in a scratch root"
}

# again GENERATOR FILE...: a second build of the same commit, in the same
# way, gives the same bytes for each package.
again() {
  local generator=$1; shift
  echo "== a second build of the same commit: $generator"
  local toolchain=()
  [ "$mode" = cross ] && toolchain=(-DCMAKE_TOOLCHAIN_FILE="$(cache CMAKE_TOOLCHAIN_FILE)")
  if [ ! -d "$work/again" ]; then
    cmake -S "$source" -B "$work/again" -DCMAKE_BUILD_TYPE=Release -DBEANGEN_TESTS=OFF \
      -DBEANGEN_BENCH=OFF "${toolchain[@]}" \
      -DBEANGEN_MAVEN_REPOSITORY="$(cache BEANGEN_MAVEN_REPOSITORY)" \
      -DBEANGEN_MAVEN_REPOSITORY_DIR="$(cache BEANGEN_MAVEN_REPOSITORY_DIR)" \
      -DBEANGEN_MAVEN_ARGS="$(cache BEANGEN_MAVEN_ARGS)" \
      -DBEANGEN_PLUGIN_PROGRAMS="$(cache BEANGEN_PLUGIN_PROGRAMS)" \
      -DBEANGEN_GRADLE_ARGS="$(cache BEANGEN_GRADLE_ARGS)" > /dev/null
    cmake --build "$work/again" -j "$(nproc)" > /dev/null
  fi
  (cd "$work/again" && cpack -G "$generator" > /dev/null)
  local package
  for package in "$@"; do
    if cmp "$package" "$work/again/$(basename "$package")"; then
      echo "$(basename "$package"): byte-identical, sha256 $(sha256sum < "$package" | cut -d' ' -f1)"
    else
      fail "two builds give different packages: $(basename "$package")"
    fi
  done
}

case $mode in
  linux|cross)
    need dpkg-deb lintian cpack gzip
    arch=$(cache CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
    [ -n "$arch" ] || arch=$(sed -n 's/^set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE "\(.*\)")$/\1/p' \
                            "$build/CPackConfig.cmake")
    system=$(sed -n 's/^set(CPACK_SYSTEM_NAME "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
    deb=$build/beangen_${version}-1_$arch.deb
    tarball=$build/beangen-${version}-$system.tar.gz
    (cd "$build" && cpack -G "DEB;TGZ" > /dev/null)
    check_deb "$deb" "$arch"
    check_tarball "$tarball" "beangen-${version}-$system"
    again DEB "$deb"
    if [ "$mode" = linux ]; then
      need rpm rpmlint rpm2cpio cpio
      rpm_arch=$(sed -n 's/^set(CPACK_RPM_PACKAGE_ARCHITECTURE "\(.*\)")$/\1/p' \
                   "$build/CPackConfig.cmake")
      rpm=$build/beangen-${version}-1.$rpm_arch.rpm
      (cd "$build" && cpack -G RPM > /dev/null)
      check_rpm "$rpm"
      again RPM "$rpm"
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
    mapfile -t installed < <(repository_files "$p"; repository_folders "$p" | grep -vx "$p/share/")
    members "$work/names" "${installed[@]}" \
      "$p/beangen.exe" "$p/beangen-build.exe" "$p/README.md" "$p/LICENSE" "$p/CHANGELOG.md" \
      "$p/beangen.txt" "$p/beangen-build.txt" \
      "$p/share/" "$p/share/cmake/" "$p/share/cmake/beangen/" \
      "$p/share/cmake/beangen/beangenConfig.cmake" "$p/share/cmake/beangen/beangenConfigVersion.cmake" \
      "$p/share/cmake/beangen/beangenTargets.cmake" "$p/share/cmake/beangen/beangenTargets-release.cmake" \
      "$p/share/cmake/beangen/BeangenGenerateJava.cmake"
    unzip -q "$zip" -d "$work"
    grep -q "beangen $version" "$work/$p/beangen.txt" || fail "beangen.txt does not show $version"
    # The build's own way of running its programs, else plain Wine.
    emulator=$build/tests/emulator.sh
    [ -x "$emulator" ] || emulator=wine
    command -v "$emulator" > /dev/null || { echo "SKIPPED running beangen.exe: no $emulator"; exit 0; }
    WINEDEBUG=-all "$emulator" "$work/$p/beangen.exe" < "$source/examples/Person.txt" \
      > "$work/out" || fail "the zip's beangen.exe fails"
    perl -pe 's/\n/\r\n/g' "$expected" | cmp - "$work/out" ||
      fail "the zip's beangen.exe prints another class"
    echo "the zip's beangen.exe prints the class, in CR LF lines"
    WINEDEBUG=-all "$emulator" "$work/$p/beangen-build.exe" -d "$work/gen" \
      "$source/examples/Person.txt" || fail "the zip's beangen-build.exe fails"
    cmp "$expected" "$work/gen/Person.java" || fail "the zip's beangen-build.exe writes another class"
    same_as_carried "$work/$p" "$work/$p/beangen-build.exe" windows-x86_64
    echo "the zip's beangen-build.exe writes the class, in LF lines"
    ;;
  *)
    echo "usage: check_packages.sh linux|cross|windows BUILD_DIR" >&2
    exit 2 ;;
esac
echo "packages: all checks passed"
