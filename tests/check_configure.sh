#!/usr/bin/env bash
# Configures and builds the tool as the Quick start does on a machine
# without GoogleTest, Maven or Gradle: configure must go on without the tests
# and without the plugins' repository, saying each in one line, and the
# program must build and print the example class.
#   check_configure.sh CMAKE SOURCE_DIR
set -u
cmake=$1 source=$2
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

# As on a machine without GoogleTest, Maven or Gradle.
"$cmake" -S "$source" -B "$work/build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DBEANGEN_BENCH=OFF -DBEANGEN_MVN=BEANGEN_MVN-NOTFOUND \
  -DBEANGEN_GRADLE=BEANGEN_GRADLE-NOTFOUND > "$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; fail "configure without GoogleTest"; }
grep 'GoogleTest not found' "$work/configure.log" || fail "configure does not say it goes on without the tests"
grep 'no mvn or gradle found: the packages will leave out share/beangen/maven-repo' \
  "$work/configure.log" || fail "configure does not say the packages leave the plugins out"
if grep -q 'add_test\|gtest' "$work/build/CTestTestfile.cmake" 2> /dev/null; then
  fail "tests were configured without GoogleTest"
fi
"$cmake" --build "$work/build" -j 2 --target beangen > "$work/build.log" 2>&1 ||
  { cat "$work/build.log"; fail "the build without GoogleTest"; }
"$work/build/beangen" < "$source/examples/Person.txt" | cmp - "$source/tests/cases/person.out" ||
  fail "the program built without GoogleTest prints another class"
echo "built and ran without GoogleTest"

# The packages a configure is told to make are made by its build alone:
# -DCPACK_GENERATOR=RPM once, then the .deb and the tarball again;
# -DBEANGEN_RPM=ON adds the RPM to them for good.
generators() {
  "$cmake" -S "$source" -B "$work/build" "$@" > "$work/packages.log" 2>&1 ||
    { cat "$work/packages.log"; fail "configure $*"; }
  sed -n 's/^set(CPACK_GENERATOR "\(.*\)")$/\1/p' "$work/build/CPackConfig.cmake"
}
[ "$(generators -DCPACK_GENERATOR=RPM)" = RPM ] || fail "-DCPACK_GENERATOR=RPM makes no RPM alone"
found=$(generators)
[ "$found" = "DEB;TGZ" ] || fail "the configure after -DCPACK_GENERATOR=RPM makes $found"
found=$(generators -DBEANGEN_RPM=ON)
[ "$found" = "DEB;TGZ;RPM" ] || fail "-DBEANGEN_RPM=ON makes $found"
found=$(generators)
[ "$found" = "DEB;TGZ;RPM" ] || fail "BEANGEN_RPM is not kept: $found"
echo "CPACK_GENERATOR chooses for its configure alone; BEANGEN_RPM adds the RPM for good"

# Asked for explicitly, the tests require GoogleTest.
if "$cmake" -S "$source" -B "$work/required" -DBEANGEN_TESTS=ON \
     -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON > "$work/required.log" 2>&1; then
  fail "-DBEANGEN_TESTS=ON configured without GoogleTest"
fi
grep -m 1 'GTest' "$work/required.log"
echo "-DBEANGEN_TESTS=ON stops without GoogleTest"
