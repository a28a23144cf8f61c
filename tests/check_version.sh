#!/usr/bin/env bash
# Every version of beangen written outside VERSION, where a file cannot
# take it from the build (the README's commands, the examples, the package
# changelogs), is VERSION's: the releases' own entries in the changelogs,
# and each beangen version the README and the examples name. Its release
# date is written once, in CHANGELOG.md's entry of VERSION: the Debian
# changelog's entry has that date, and the manuals and the poms take it
# from the build.
#   check_version.sh SOURCE_DIR
set -u
source=$1
version=$(head -n 1 "$source/VERSION")
minor=${version%.*}
failed=0
# expect WHERE FOUND WANTED [SOURCE]: FOUND must be WANTED, which SOURCE
# (VERSION) says.
expect() {
  if [ "$2" != "$3" ]; then
    echo "$1: '$2' where ${4:-VERSION} says '$3'"
    failed=1
  fi
}
# Each beangen version that a line of FILE names, by the patterns a build
# file, a command or a package name writes it in.
versions_in() {
  perl -ne '
    while (/beangen[-_](\d+\.\d+\.\d+)/g) { print "$1\n" }
    while (/org\.beangen.\)?\s+version\s+.(\d+\.\d+\.\d+)/g) { print "$1\n" }
    while (/beangen-maven-plugin<\/artifactId>\s*<version>(\d+\.\d+\.\d+)/g) { print "$1\n" }
  ' "$1"
}
count=0
for file in README.md CONTRIBUTING.md examples/gradle/build.gradle; do
  while read -r found; do
    [ -n "$found" ] || continue
    expect "$file" "$found" "$version"
    count=$((count + 1))
  done < <(versions_in "$source/$file")
done
# The Maven example's plugin version stands on a line after its artifact.
count=$((count + 1))
found=$(perl -0ne 'print "$1\n" if /beangen-maven-plugin<\/artifactId>\s*<version>(\d+\.\d+\.\d+)/' \
  "$source/examples/maven/pom.xml")
expect examples/maven/pom.xml "$found" "$version"
for file in README.md examples/cmake/CMakeLists.txt; do
  while read -r found; do
    expect "$file" "$found" "$minor"
    count=$((count + 1))
  done < <(perl -ne 'while (/find_package\(beangen (\d+\.\d+)/g) { print "$1\n" }' "$source/$file")
done
expect packaging/changelog "$(sed -n '1s/^beangen (\([^)]*\)-1).*/\1/p' "$source/packaging/changelog")" "$version"
expect CHANGELOG.md "$(sed -n 's/^## \[\([0-9.]*\)\] - .*/\1/p' "$source/CHANGELOG.md" | head -n 1)" "$version"
# The date.
date=$(sed -n "s/^## \[$(printf %s "$version" | sed 's/\./\\./g')\] - \(.*\)/\1/p" "$source/CHANGELOG.md")
if ! [[ $date =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}$ ]] || ! date -u -d "$date" > /dev/null 2>&1; then
  echo "CHANGELOG.md: no date YYYY-MM-DD in the entry '## [$version] - DATE'"
  failed=1
else
  # The trailer of the newest entry: " -- NAME <MAIL>  Fri, 01 Jan 2027 00:00:00 +0000".
  trailer=$(sed -n 's/^ -- .*>  \(.*\)$/\1/p' "$source/packaging/changelog" | head -n 1)
  said="CHANGELOG.md's entry of $version"
  expect "packaging/changelog's newest date" "$(date -u -d "$trailer" +%F 2> /dev/null)" "$date" "$said"
  expect "packaging/changelog's newest weekday" "${trailer%%,*}" "$(LC_ALL=C date -u -d "$date" +%a)" "$said"
  for file in plugin-runner/pom.xml.in maven-plugin/pom.xml.in; do
    expect "$file's project.build.outputTimestamp" \
      "$(sed -n 's/.*<project.build.outputTimestamp>\(.*\)<\/project.build.outputTimestamp>.*/\1/p' "$source/$file")" \
      "@BEANGEN_RELEASE_DATE@T00:00:00Z" "the build, which takes $said,"
  done
  for file in man/beangen.1.in man/beangen-build.1.in; do
    expect "$file's date" "$(sed -n '1s/^\.TH [^ ]* [^ ]* \([^ ]*\) .*/\1/p' "$source/$file")" \
      "@BEANGEN_RELEASE_DATE@" "the build, which takes $said,"
  done
fi
[ "$count" -ge 10 ] || { echo "only $count versions found: the patterns miss them"; failed=1; }
[ $failed = 0 ] && echo "$count versions in the README and the examples, and both changelogs' newest entries, are $version, of $date"
exit $failed
