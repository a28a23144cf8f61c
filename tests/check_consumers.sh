#!/usr/bin/env bash
# Builds the example application with beangen the way its users' builds do:
# the CMake example through the package of a staged install, the Make, Ant,
# Gradle or Maven example (Gradle and Maven with the plugins from the Maven
# repository in BEANGEN_MAVEN_REPOSITORY, only where that is set; Maven with
# BEANGEN_MAVEN_ARGS, the arguments, maybe none, with which mvn can build
# here, such as a settings file), each against the real MIDP 2.0 and CLDC
# 1.1 API jars and running with MicroEmulator's MIDP, from the Maven
# repository folder BEANGEN_MIDP_REPOSITORY (Maven's from its own local
# repository, or Maven Central). Each must build and
# run; write the generated class under its package's folders, after the
# header, byte for byte; build a second time without writing a class; after
# a change to a description write only its class; drop the class of a
# description that names another class now or is gone, from the sources and
# the compiled classes; take a description whose file name holds quotes,
# spaces and $(...) as a name and nothing more; and stop on a description
# with an invalid type, naming it, with the diagnostic and no .java file for
# it. Maven must also build twice at once, and once after builds killed
# while generating, leaving every class whole. Exits 77 (skipped) where a
# tool is missing.
#   check_consumers.sh cmake|make|ant|gradle|maven BEANGEN BEANGEN_BUILD CMAKE BUILD_DIR
set -u
tool=$1 bin=$2 build_bin=$3 cmake=$4 build=$5
here=$(cd "$(dirname "$0")" && pwd)
examples=$here/../examples
. "$here/harness.sh"
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*"; exit 1; }
[ -n "$windows" ] && skip "the builds run beangen on this machine, not under an emulator"
if [ -n "${BEANGEN_EMULATOR:-}" ] && [ "$tool" = cmake ]; then
  skip "the CMake package runs its program on the build machine, and this one is for another"
fi
command=$tool
[ "$tool" = maven ] && command=mvn
for needed in javac java "$command"; do
  command -v "$needed" > /dev/null || skip "no $needed on PATH"
done
midp_jars_or_skip
midp_api=$(midp_jar midpapi20):$(midp_jar cldcapi11)
midp_runtime=$(midp_jar microemulator)
if [ "$tool" = maven ] || [ "$tool" = gradle ]; then
  [ -n "${BEANGEN_MAVEN_REPOSITORY:-}" ] ||
    skip "BEANGEN_MAVEN_REPOSITORY is not set (the folder of the plugins' Maven repository)"
  repository=file://$(cd "$BEANGEN_MAVEN_REPOSITORY" && pwd) ||
    fail "BEANGEN_MAVEN_REPOSITORY: no folder $BEANGEN_MAVEN_REPOSITORY"
fi
if [ "$tool" = maven ]; then
  [ -n "${BEANGEN_MAVEN_ARGS+set}" ] ||
    skip "BEANGEN_MAVEN_ARGS is not set (set it, maybe empty, where mvn can build)"
  read -r -a maven_args <<< "$BEANGEN_MAVEN_ARGS"
fi
work=$(mktemp -d) || exit 1
trap '[ -z "${gradle_home:-}" ] || gradle --stop > /dev/null 2>&1; [ -n "${BEANGEN_KEEP:-}" ] || rm -rf "$work"' EXIT
# Short builds spend most of their time starting Java: its quick compiler
# alone starts them sooner.
export ANT_OPTS="${ANT_OPTS:-} -XX:TieredStopAtLevel=1 -Xshare:auto"
export MAVEN_OPTS="${MAVEN_OPTS:-} -XX:TieredStopAtLevel=1 -Xshare:auto"
# The programs the builds run: under an emulator, ones that run beangen and
# beangen-build under it, as the build tools run one program.
program=$bin build_program=$build_bin
if [ -n "${BEANGEN_EMULATOR:-}" ]; then
  printf '#!/bin/sh\nexec %s %s "$@"\n' "$BEANGEN_EMULATOR" "$bin" > "$work/beangen"
  printf '#!/bin/sh\nexec %s %s "$@"\n' "$BEANGEN_EMULATOR" "$build_bin" > "$work/beangen-build"
  chmod +x "$work/beangen" "$work/beangen-build"
  program=$work/beangen build_program=$work/beangen-build
fi

# Gradle: one daemon of this test's own for all its builds, stopped at its
# end.
gradle_home=
if [ "$tool" = gradle ]; then
  gradle_home=$work/gradle-home
  export GRADLE_USER_HOME=$gradle_home
fi

# The examples as they stand in the source tree: app and the tool's.
project=$work/examples
mkdir -p "$project"
cp -R "$examples/app" "$examples/$tool" "$project/"
rm -rf "$project/$tool/build" "$project/$tool/gen" "$project/$tool/classes" "$project/$tool/.gradle" \
  "$project/$tool"/*/target
app=$project/app
package_dir=org/example/app
case $tool in
  cmake) generated=$work/build/beangen/GENERATED/$package_dir classes=$work/build/app.jar ;;
  make) generated=$project/make/gen/$package_dir classes=$project/make/classes ;;
  ant) generated=$project/ant/build/gen/$package_dir classes=$project/ant/build/classes ;;
  gradle) generated=$project/gradle/build/generated/sources/beangen/java/main/$package_dir
          classes=$project/gradle/build/classes ;;
  maven) generated=$project/maven/app/target/generated-sources/beangen/$package_dir
         classes=$project/maven/app/target/classes ;;
esac

# build LOG: runs the tool's build of the application.
build() {
  case $tool in
    cmake)
      "$cmake" -S "$project/cmake" -B "$work/build" -DCMAKE_PREFIX_PATH="$work/prefix" \
        -DMIDP_JARS="${midp_api//:/;}" > "$1" 2>&1 && "$cmake" --build "$work/build" >> "$1" 2>&1 ;;
    make)
      make -C "$project/make" BEANGEN_BUILD="$build_program" DESCRIPTIONS=../app \
        SOURCES=../app/src GENERATED=gen CLASSES=classes PACKAGE=org.example.app \
        IMPORTS='javax.microedition.lcdui.*' CLASSPATH="$midp_api" > "$1" 2>&1 ;;
    ant) (cd "$project/ant" && ant -Dbeangen-build="$build_program" -Dmidp.jars="$midp_api" compile) \
           > "$1" 2>&1 ;;
    # The plugins run the beangen-build they carry: nothing is installed.
    gradle)
      gradle --offline --daemon --console=plain -p "$project/gradle" \
        -Dbeangen.repository="$repository" -Dmidp.repository="file://$BEANGEN_MIDP_REPOSITORY" \
        classes > "$1" 2>&1 ;;
    maven)
      mvn "${maven_args[@]}" -B -f "$project/maven/pom.xml" -Dbeangen.repository="$repository" \
        package > "$1" 2>&1 ;;
  esac
}
# Runs the application on this desktop, with MicroEmulator's MIDP; Maven's
# jar names it in its manifest.
run_app() {
  case $tool in
    cmake|make|ant) java -cp "$classes:$midp_runtime" org.example.app.Main ;;
    gradle) java -cp "$classes/java/main:$midp_runtime" org.example.app.Main ;;
    maven) java -jar "$project/maven/app/target/beangen-example-app-1.0.jar" ;;
  esac
}
# What the build printed of generating classes, where it says so.
generating() {
  grep -E 'Generating Java classes|^:generateBeans|Task :generateBeans|beangen: generated' "$1"
}
# The generated classes with their inodes and modification times: a class
# written again has a new inode, or at least a new time.
times() { stat -c '%n %i %Y.%y' "$generated"/*.java 2> /dev/null | sort; }
# The generated classes with their inodes: what was written, not touched.
inodes() { stat -c '%n %i' "$generated"/*.java 2> /dev/null | sort; }
# compiled NAME: whether the build's compiled classes hold NAME.class.
compiled() {
  if [ "$tool" = cmake ]; then
    unzip -l "$classes" | grep -q " $package_dir/$1.class\$"
  else
    [ -n "$(find "$classes" -name "$1.class")" ]
  fi
}

if [ "$tool" = cmake ]; then
  "$cmake" --install "$build" --prefix "$work/prefix" > /dev/null || fail "install"
fi

build "$work/first.log" || { cat "$work/first.log"; fail "the first build"; }
[ "$(run_app)" = ok ] || fail "the application does not print ok"
generating "$work/first.log" || true
# The header, then beangen's output unchanged.
{ printf 'package org.example.app;\nimport javax.microedition.lcdui.*;\n\n'
  run_beangen < "$app/Person.txt"; } > "$work/expected"
cmp "$work/expected" "$generated/Person.java" ||
  fail "$generated/Person.java is not the header and beangen's output"
echo "$generated/Person.java: the header and beangen's output, byte for byte"
times > "$work/times.1"

build "$work/second.log" || { cat "$work/second.log"; fail "the second build"; }
times > "$work/times.2"
cmp -s "$work/times.1" "$work/times.2" || fail "the second build wrote a class"
if [ "$tool" = gradle ]; then
  grep -q ':generateBeans UP-TO-DATE' "$work/second.log" || {
    cat "$work/second.log"; fail "generateBeans is not UP-TO-DATE"; }
  grep ':generateBeans' "$work/second.log"
elif [ "$tool" = cmake ] && generating "$work/second.log"; then
  fail "the second build generated"
fi
echo "second build: no class written"

# Gradle and Maven judge by modification times, which some file systems
# keep to the second: each change below is dated a minute on from the last,
# with no wait.
stamp=$(date +%s)
changed_now() { stamp=$((stamp + 60)); touch -d "@$stamp" "$@"; }

# A field more changes Person.java and no other class.
echo "int height" >> "$app/Person.txt"
changed_now "$app/Person.txt"
build "$work/third.log" || { cat "$work/third.log"; fail "the build after a change"; }
generating "$work/third.log" || true
changed=$(diff <(cut -d' ' -f1,2 "$work/times.2") <(inodes) | grep '^>' | awk '{ print $2 }' |
          xargs -n1 basename)
[ "$changed" = Person.java ] || fail "after changing Person.txt, written: ${changed:-nothing}"
echo "after changing Person.txt: only Person.java written"

# A class that is renamed, then one whose description is gone, leave nothing
# behind.
printf 'Gadget int size\n' > "$app/Gadget.txt"
build "$work/gadget.log" || { cat "$work/gadget.log"; fail "the build with Gadget.txt"; }
[ -f "$generated/Gadget.java" ] && compiled Gadget || fail "no Gadget class"
printf 'Widget int size\n' > "$app/Gadget.txt"
changed_now "$app/Gadget.txt"
build "$work/widget.log" || { cat "$work/widget.log"; fail "the build with Widget"; }
[ -f "$generated/Widget.java" ] && compiled Widget || fail "no Widget class"
[ ! -e "$generated/Gadget.java" ] || fail "Gadget.java stayed after the class was renamed"
if compiled Gadget; then fail "Gadget.class stayed after the class was renamed"; fi
rm -f "$app/Gadget.txt"
build "$work/gone.log" || { cat "$work/gone.log"; fail "the build without Widget"; }
[ ! -e "$generated/Widget.java" ] || fail "Widget.java stayed after its description went"
if compiled Widget; then fail "Widget.class stayed after its description went"; fi
[ "$(run_app)" = ok ] || fail "the application does not print ok after the renames"
echo "a renamed class and a dropped description leave no class behind"

# A hostile file name is only a name.
hostile="\$(touch pwned) 'q' \"x\" \`touch pwned\`.txt"
printf 'Hostile int size\n' > "$app/$hostile"
build "$work/hostile.log" || { cat "$work/hostile.log"; fail "the build with $hostile"; }
[ -f "$generated/Hostile.java" ] && compiled Hostile || fail "no Hostile class"
[ -z "$(find "$work" "$PWD" -name pwned 2> /dev/null)" ] || fail "a file name ran as a command"
rm -f "$app/$hostile"
echo "a description named $hostile is only a name"

printf 'Bad\nint count\nDouble ratio\n' > "$app/Bad.txt"
if build "$work/bad.log"; then cat "$work/bad.log"; fail "a bad description built"; fi
[ -n "${BEANGEN_SHOW_LOGS:-}" ] && cat "$work/bad.log"
list=$(type_list) || fail "no list of the table's types"
diagnostic="Bad.txt:3:1: error: invalid type 'Double' (types: $list)"
grep -qF "$diagnostic" "$work/bad.log" || { cat "$work/bad.log"; fail "no diagnostic: $diagnostic"; }
grep -q "Bad.txt" "$work/bad.log" || { cat "$work/bad.log"; fail "the message does not name Bad.txt"; }
grep -m 3 -E 'Bad.txt|Invalid type|invalid type|Error. Usage' "$work/bad.log"
leftovers=$(find "$project" "$work/build" -name 'Bad.java*' 2> /dev/null)
[ -z "$leftovers" ] || fail "left behind: $leftovers"
echo "a bad description stops the build, naming it, and leaves no Bad.java"
rm -f "$app/Bad.txt"

# every_class_whole: each class is the header, beangen's text and, for a
# class with items, the two constructors; no temporary file is left.
every_class_whole() {
  local d class
  for d in "$app"/*.txt; do
    class=$(head -n 1 "$d" | awk '{ print $1 }')
    { printf 'package org.example.app;\nimport javax.microedition.lcdui.*;\n\n'
      run_beangen < "$d"; } > "$work/expected"
    # Without the constructors' lines and the empty line after them (the
    # texts compared without their last line end, which grep adds).
    [ "$(grep -v "^	public $class (" "$generated/$class.java" | cat -s)" = \
      "$(cat "$work/expected")" ] || fail "$class.java is not whole"
  done
  [ -z "$(find "$project" -name '*.beangen-tmp')" ] || fail "temporary files stayed"
}

if [ "$tool" = make ]; then
  # The Makefile copied into a project of one's own works with its defaults.
  fresh=$work/fresh
  mkdir -p "$fresh/src/main/beangen/shop" "$fresh/src/main/java"
  cp "$examples/make/Makefile" "$fresh/Makefile"
  printf 'Order int number String customer\n' > "$fresh/src/main/beangen/shop/Order.txt"
  printf 'public class Main {\n  public static void main(String[] a) {\n    Order o = new Order();\n    o.setNumber(7);\n    System.out.println("order " + o.getNumber());\n  }\n}\n' \
    > "$fresh/src/main/java/Main.java"
  make -C "$fresh" BEANGEN_BUILD="$build_program" MAIN=Main run > "$work/fresh.log" 2>&1 ||
    { cat "$work/fresh.log"; fail "the Makefile copied into a fresh project"; }
  grep -qx 'order 7' "$work/fresh.log" || { cat "$work/fresh.log"; fail "the fresh project's program"; }
  [ -f "$fresh/build/generated/beangen/Order.java" ] || fail "no Order.java in the default folder"
  echo "the Makefile, copied into a fresh project, generates, compiles and runs with its defaults"
  # Folders whose names hold spaces and quotes.
  make -C "$fresh" BEANGEN_BUILD="$build_program" GENERATED='build/gen space' \
    CLASSES="build/it's \"classes\"" MAIN=Main run > "$work/spaces.log" 2>&1 ||
    { cat "$work/spaces.log"; fail "the Makefile with spaces in its folders"; }
  grep -qx 'order 7' "$work/spaces.log" || { cat "$work/spaces.log"; fail "the program with spaces"; }
  [ -f "$fresh/build/gen space/Order.java" ] || fail "no Order.java in 'build/gen space'"
  echo "its folders may hold spaces and quotes"
fi

if [ "$tool" = cmake ]; then
  # Two calls in one folder, neither with an output folder: each has its own,
  # a second build has nothing to do, and two jobs build them at once.
  mkdir -p "$work/two/a" "$work/two/b"
  printf 'Alpha int a\n' > "$work/two/a/Alpha.txt"
  printf 'Beta int b\n' > "$work/two/b/Beta.txt"
  cat > "$work/two/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(two NONE)
find_package(beangen REQUIRED)
beangen_generate_java(MODEL DESCRIPTIONS a/Alpha.txt PACKAGE org.model)
beangen_generate_java(VIEW DESCRIPTIONS b/Beta.txt PACKAGE org.view)
add_custom_target(classes ALL DEPENDS ${MODEL} ${VIEW})
CMAKE
  "$cmake" -S "$work/two" -B "$work/two-build" -DCMAKE_PREFIX_PATH="$work/prefix" > "$work/two.log" 2>&1 &&
    "$cmake" --build "$work/two-build" -j 2 >> "$work/two.log" 2>&1 ||
    { cat "$work/two.log"; fail "two calls in one folder"; }
  [ -f "$work/two-build/beangen/MODEL/org/model/Alpha.java" ] &&
    [ -f "$work/two-build/beangen/VIEW/org/view/Beta.java" ] || fail "the classes of two calls"
  "$cmake" --build "$work/two-build" -j 2 > "$work/two-again.log" 2>&1 || fail "the second build of two calls"
  if generating "$work/two-again.log"; then fail "the second build of two calls generated again"; fi
  echo "two calls in one folder: a folder each, and a second build does nothing"

  # Two calls given one output folder stop the configure.
  sed -i 's/PACKAGE org.model)/OUTPUT_DIRECTORY gen PACKAGE org.model)/; s/PACKAGE org.view)/OUTPUT_DIRECTORY gen PACKAGE org.view)/' \
    "$work/two/CMakeLists.txt"
  "$cmake" -S "$work/two" -B "$work/two-shared" -DCMAKE_PREFIX_PATH="$work/prefix" > "$work/shared.log" 2>&1 &&
    fail "two calls configured with one output folder"
  # CMake folds the message's lines.
  tr '\n' ' ' < "$work/shared.log" | tr -s ' ' |
    grep -q "OUTPUT_DIRECTORY $work/two-shared/gen is another call's" ||
    { cat "$work/shared.log"; fail "no word of the shared output folder"; }
  echo "two calls given one output folder: the configure stops, naming it"

  # One by a link, the other by the folder it leads to: still one folder.
  mkdir -p "$work/two-linked/real"
  ln -s real "$work/two-linked/link"
  sed -i "s|OUTPUT_DIRECTORY gen PACKAGE org.model)|OUTPUT_DIRECTORY $work/two-linked/link/gen PACKAGE org.model)|; s|OUTPUT_DIRECTORY gen PACKAGE org.view)|OUTPUT_DIRECTORY $work/two-linked/real/gen PACKAGE org.view)|" \
    "$work/two/CMakeLists.txt"
  "$cmake" -S "$work/two" -B "$work/two-linked/build" -DCMAKE_PREFIX_PATH="$work/prefix" > "$work/linked.log" 2>&1 &&
    fail "two calls configured with one output folder, one through a link"
  tr '\n' ' ' < "$work/linked.log" | tr -s ' ' |
    grep -q "OUTPUT_DIRECTORY $work/two-linked/real/gen is another call's" ||
    { cat "$work/linked.log"; fail "no word of the output folder reached through a link"; }
  echo "two calls given one output folder, one through a link: the configure stops"

  # A description whose name holds a ';', written with it escaped, is one
  # description, and a change to it is seen; the files its name would split
  # into are not read.
  mkdir -p "$work/semi"
  printf 'Semi int s\n' > "$work/semi/a;b.txt"
  printf 'NotMe int n\n' > "$work/semi/a"
  printf 'NorMe int n\n' > "$work/semi/b.txt"
  cat > "$work/semi/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(semi NONE)
find_package(beangen REQUIRED)
beangen_generate_java(SEMI DESCRIPTIONS a\;b.txt PACKAGE org.semi)
add_custom_target(classes ALL DEPENDS ${SEMI})
CMAKE
  "$cmake" -S "$work/semi" -B "$work/semi-build" -DCMAKE_PREFIX_PATH="$work/prefix" > "$work/semi.log" 2>&1 &&
    "$cmake" --build "$work/semi-build" >> "$work/semi.log" 2>&1 ||
    { cat "$work/semi.log"; fail "a description named a;b.txt"; }
  [ "$(cd "$work/semi-build/beangen/SEMI" && find . -name '*.java' | sort | tr '\n' ' ')" = "./org/semi/Semi.java " ] ||
    fail "a;b.txt made other classes: $(find "$work/semi-build/beangen/SEMI" -name '*.java')"
  printf 'Semi int s int t\n' > "$work/semi/a;b.txt"
  touch -d '+2 seconds' "$work/semi/a;b.txt"
  "$cmake" --build "$work/semi-build" >> "$work/semi.log" 2>&1 || { cat "$work/semi.log"; fail "the build after a;b.txt changed"; }
  grep -q 'getT' "$work/semi-build/beangen/SEMI/org/semi/Semi.java" || fail "a change to a;b.txt was not seen"
  echo "a description named a;b.txt is one description, and its changes are seen"

  # A class that goes takes its .class from the jar that compiled it, and
  # from no other target's: a hand-written class of the same name stays.
  mkdir -p "$work/own/model" "$work/own/hand/org/model"
  printf 'Alpha int a\n' > "$work/own/model/Alpha.txt"
  printf 'package org.model;\npublic class Alpha { }\n' > "$work/own/hand/org/model/Alpha.java"
  cat > "$work/own/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(own NONE)
find_package(beangen REQUIRED)
find_package(Java REQUIRED)
include(UseJava)
file(GLOB descriptions ${CMAKE_CURRENT_SOURCE_DIR}/model/*.txt)
beangen_generate_java(MODEL DESCRIPTIONS ${descriptions} PACKAGE org.model)
add_jar(generated SOURCES ${MODEL})
add_jar(hand SOURCES hand/org/model/Alpha.java)
CMAKE
  "$cmake" -S "$work/own" -B "$work/own-build" -DCMAKE_PREFIX_PATH="$work/prefix" > "$work/own.log" 2>&1 &&
    "$cmake" --build "$work/own-build" >> "$work/own.log" 2>&1 || { cat "$work/own.log"; fail "the jars of own"; }
  mv "$work/own/model/Alpha.txt" "$work/own/model/Beta.txt"
  sed -i 's/Alpha/Beta/' "$work/own/model/Beta.txt"
  "$cmake" -S "$work/own" -B "$work/own-build" > "$work/own-again.log" 2>&1 &&
    "$cmake" --build "$work/own-build" >> "$work/own-again.log" 2>&1 ||
    { cat "$work/own-again.log"; fail "the build after Alpha.txt went"; }
  [ -f "$work/own-build/CMakeFiles/hand.dir/org/model/Alpha.class" ] ||
    fail "the hand-written target's Alpha.class went"
  # Its jar made again from its classes.
  rm "$work/own-build/hand.jar"
  "$cmake" --build "$work/own-build" >> "$work/own-again.log" 2>&1 ||
    { cat "$work/own-again.log"; fail "the hand-written jar made again"; }
  unzip -l "$work/own-build/hand.jar" | grep -q ' org/model/Alpha.class$' || fail "the hand-written jar lost Alpha.class"
  if unzip -l "$work/own-build/generated.jar" | grep -q ' org/model/Alpha.class$'; then
    fail "the generated jar kept Alpha.class"
  fi
  echo "a class that goes leaves the jar that compiled it, and no other's"
fi

if [ "$tool" = maven ]; then
  # Two builds of one project at once: each waits for the other's
  # beangen-build, and every class is whole.
  # generate [ARGUMENT...]: Maven's generate-sources, with ARGUMENTs more.
  generate() {
    mvn "${maven_args[@]}" -B -q -f "$project/maven/pom.xml" -Dbeangen.repository="$repository" \
      "$@" generate-sources
  }
  { echo Huge; for i in $(seq 40000); do echo "TextField field_$i"; done; } > "$app/Huge.txt"
  for round in 1 2 3; do
    sed -i "1s/.*/Huge$round/" "$app/Huge.txt"
    generate > "$work/one.log" 2>&1 &
    one=$!
    generate > "$work/two.log" 2>&1 &
    two=$!
    wait "$one" || { cat "$work/one.log"; fail "one of two builds at once failed"; }
    wait "$two" || { cat "$work/two.log"; fail "one of two builds at once failed"; }
    every_class_whole
  done
  echo "two builds at once, three times: every class whole"
  # Builds killed while generating, each followed by a clean one: Maven
  # killed as beangen-build starts (which a pipe tells), and beangen-build
  # killed at one of its moves of a class into place (strace stops it
  # there), at another each round.
  mkfifo "$work/started"
  printf '#!/bin/sh\necho started > "%s"\nexec "%s" "$@"\n' "$work/started" "$(cd "$(dirname "$build_program")" && pwd)/$(basename "$build_program")" \
    > "$work/signalling"
  chmod +x "$work/signalling"
  for round in 1 2 3 4 5 6; do
    sed -i "1s/.*/Killed$round/" "$app/Huge.txt"
    if [ $((round % 2)) = 1 ]; then
      # A process group of its own, so that the kill reaches mvn's Java too.
      set -m
      generate -Dbeangen.executable="$work/signalling" > /dev/null 2>&1 &
      pid=$!
      set +m
      # Opened for reading and writing, so that the open never waits; the
      # read waits for beangen-build to start (a bound only against a build
      # that never runs it).
      exec 3<> "$work/started"
      read -r -t 600 _ <&3 || fail "beangen-build did not start in a build"
      exec 3<&-
      kill -9 -- "-$pid" 2> /dev/null
      wait "$pid" 2> /dev/null
    elif command -v strace > /dev/null; then
      # Its three moves into place: the record before, the new class, the
      # record after.
      case $round in
        2) move=renameat when=1 ;;
        4) move=renameat2 when=1 ;;
        6) move=renameat when=2 ;;
      esac
      printf '#!/bin/sh\nexec strace -f -qq -o /dev/null -e trace=%s -e inject=%s:signal=KILL:when=%s "%s" "$@"\n' \
        "$move" "$move" "$when" "$(cd "$(dirname "$build_program")" && pwd)/$(basename "$build_program")" \
        > "$work/killed"
      chmod +x "$work/killed"
      generate -Dbeangen.executable="$work/killed" > /dev/null 2>&1 && fail "a killed beangen-build built"
    fi
    generate > "$work/clean.log" 2>&1 || { cat "$work/clean.log"; fail "the build after a kill"; }
    every_class_whole
    [ "$(ls "$generated" | grep -E '^(Huge|Killed)')" = "Killed$round.java" ] ||
      fail "a killed build's class stayed: $(ls "$generated")"
  done
  rm -f "$app/Huge.txt"
  echo "builds killed as beangen-build starts and at its moves: each clean build after made every class whole"
fi
