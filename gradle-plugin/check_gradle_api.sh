#!/usr/bin/env bash
# The guard of the Gradle API that the plugin uses: lists every Gradle type
# and member that its bytecode names (javap), and the members of Gradle's
# task that it calls on its own, and compares the list with gradle-api.txt,
# each of whose entries was checked against the API of Gradle 9. Anything
# new fails until it is checked and added; some API is banned outright.
#   check_gradle_api.sh PLUGIN.JAR        compare
#   check_gradle_api.sh PLUGIN.JAR LIST   write the list to LIST
set -euo pipefail
jar=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && unzip -q "$jar" 'org/beangen/gradle/*')
: > "$work/used"
for class in $(cd "$work" && find org -name '*.class' | sort); do
  name=${class%.class}
  javap -v -p "$work/$class" > "$work/javap"
  # What the class declares itself, name:descriptor.
  javap -p -s "$work/$class" | awk '
    /descriptor:/ { print member ":" $2; next }
    /[(;]/ { line = $0; sub(/[(;].*/, "", line); n = split(line, words, " "); member = words[n] }
  ' > "$work/declared"
  # Members of Gradle's types, and members of this class that Gradle's task declares.
  sed -n 's/^ *#[0-9]* = \(Methodref\|InterfaceMethodref\|Fieldref\) .*\/\/ \(.*\)$/\2/p' "$work/javap" |
    sed 's/"//g' | while read -r member; do
      owner=${member%%.*} rest=${member#*.}
      case $owner in
        org/gradle/*) echo "member $member" ;;
        "$name")
          if ! grep -qxF "$rest" "$work/declared" && [[ $rest != \<init\>* ]]; then
            echo "task $rest"
          fi ;;
      esac
    done >> "$work/used"
  # Gradle's types named anywhere: classes, signatures, annotations.
  { grep -oE 'org/gradle/[A-Za-z0-9_/$]+' "$work/javap" || true; } | sed 's/^/type /' >> "$work/used"
done
LC_ALL=C sort -u "$work/used" > "$work/list"
# Banned outright: conventions, Project.exec and the build folder's getter,
# gone from or going out of Gradle 9.
if grep -E 'getConvention|JavaPluginConvention|org/gradle/api/Project\.exec[:(]|getBuildDir[:(]' "$work/list"; then
  echo "FAILED: the plugin uses banned Gradle API (above)"
  exit 1
fi
if [ $# -gt 1 ]; then
  { grep '^#' "$2" 2> /dev/null || true; cat "$work/list"; } > "$work/written"
  cp "$work/written" "$2"
  echo "wrote $2: $(grep -vc '^#' "$2") entries"
  exit 0
fi
if ! diff -u <(grep -v '^#' "$here/gradle-api.txt") "$work/list"; then
  echo "FAILED: the plugin's use of the Gradle API changed (- listed, + used): check each new"
  echo "entry against the API of Gradle 9, then: gradle-plugin/check_gradle_api.sh JAR gradle-plugin/gradle-api.txt"
  exit 1
fi
echo "the plugin uses $(wc -l < "$work/list") Gradle types and members, each listed in gradle-api.txt"
