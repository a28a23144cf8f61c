#!/usr/bin/env bash
# Builds a small Java application with beangen the way its users' builds do:
# with the CMake package from a staged install, with the Make example or
# with the Ant example. Each must build and run; build a second time without
# generating anything; generate again only the class whose description was
# touched; and stop on a description with an invalid type, with beangen's
# message and no .java file for it. Exits 77 (skipped) where a tool is
# missing.
#   check_consumers.sh cmake|make|ant BINARY CMAKE BUILD_DIR
set -u
tool=$1 bin=$2 cmake=$3 build=$4
here=$(cd "$(dirname "$0")" && pwd)
examples=$here/../examples
. "$here/harness.sh"
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*"; exit 1; }
[ -n "$windows" ] && skip "the builds run beangen on this machine, not under an emulator"
for needed in javac java "$tool"; do
  command -v "$needed" > /dev/null || skip "no $needed on PATH"
done
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT

# The project: the example application, Address.txt in a subfolder for the
# CMake project, the stand-ins for the MIDP classes.
project=$work/project
mkdir -p "$project/model" "$project/app"
case $tool in
  cmake)
    cp "$examples/app/Person.txt" "$examples/app/Main.java" "$project/"
    cp "$examples/app/Address.txt" "$project/model/"
    cp "$here/consumer/CMakeLists.txt" "$project/"
    cp "$here/java/TextField.java" "$here/java/StringItem.java" "$project/"
    person=$project/Person.txt
    bad=$project/Bad.txt
    generated=$work/build ;;
  make|ant)
    cp "$examples/app/"* "$project/app/"
    cp "$examples/$tool/"* "$project/"
    person=$project/app/Person.txt
    bad=$project/app/Bad.txt
    generated=$project/gen
    [ "$tool" = ant ] && generated=$project/build/gen ;;
esac

# build LOG [EXTRA]: runs the tool's build; EXTRA is a bad description's name
# for the CMake project.
build() {
  case $tool in
    cmake)
      "$cmake" -S "$project" -B "$work/build" -DCMAKE_PREFIX_PATH="$work/prefix" \
        -DSTAND_INS="TextField.java;StringItem.java" -DEXTRA_DESCRIPTIONS="${2:-}" \
        > "$1" 2>&1 &&
        "$cmake" --build "$work/build" >> "$1" 2>&1 ;;
    make)
      make -C "$project" BEANGEN="$bin" APP=app \
        EXTRA_JAVA="$here/java/TextField.java $here/java/StringItem.java" > "$1" 2>&1 ;;
    ant)
      (cd "$project" && ant -Dbeangen="$bin" -Dapp=app -Dextra.src="$here/java" compile) \
        > "$1" 2>&1 ;;
  esac
}
run_app() {
  case $tool in
    cmake) java -jar "$work/build/app.jar" ;;
    make) java -cp "$project/classes" Main ;;
    ant) java -cp "$project/build/classes" Main ;;
  esac
}
# The modification times of the generated classes.
times() { stat -c '%n %Y.%y' "$generated"/*.java 2> /dev/null | sort; }

if [ "$tool" = cmake ]; then
  "$cmake" --install "$build" --prefix "$work/prefix" > /dev/null || fail "install"
fi

build "$work/first.log" || { cat "$work/first.log"; fail "the first build"; }
[ "$(run_app)" = ok ] || fail "the application does not print ok"
grep -E 'Generating [^ ]+\.java from|beangen <' "$work/first.log" || true
times > "$work/times.1"

build "$work/second.log" || { cat "$work/second.log"; fail "the second build"; }
times > "$work/times.2"
cmp -s "$work/times.1" "$work/times.2" || fail "the second build generated again"
if grep -E 'Generating [^ ]+\.java from|beangen <' "$work/second.log"; then fail "the second build generated"; fi
echo "second build: nothing generated"

sleep 1
touch "$person"
build "$work/third.log" || { cat "$work/third.log"; fail "the build after a touch"; }
times > "$work/times.3"
changed=$(diff "$work/times.2" "$work/times.3" | grep '^>' | awk '{ print $2 }' | xargs -n1 basename)
[ "$changed" = Person.java ] || fail "after touching Person.txt, generated: ${changed:-nothing}"
grep -E 'Generating [^ ]+\.java from|beangen <' "$work/third.log" || true
echo "after touching Person.txt: only Person.java generated"

printf 'Bad\nint count\nDouble ratio\n' > "$bad"
if build "$work/bad.log" Bad.txt; then cat "$work/bad.log"; fail "a bad description built"; fi
[ -n "${BEANGEN_SHOW_LOGS:-}" ] && cat "$work/bad.log"
grep -q 'Invalid type: Double' "$work/bad.log" || { cat "$work/bad.log"; fail "no beangen message"; }
grep -m 2 -E 'Invalid type|Error. Usage' "$work/bad.log"
leftovers=$(find "$generated" -name 'Bad.java*')
[ -z "$leftovers" ] || fail "left behind: $leftovers"
echo "a bad description stops the build and leaves no Bad.java"
