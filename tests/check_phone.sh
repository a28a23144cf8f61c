#!/usr/bin/env bash
# Builds the MIDlet suite of examples/midp with Gradle or Maven, as a phone
# developer does (the plugins from the Maven repository in
# BEANGEN_MAVEN_REPOSITORY; Maven with BEANGEN_MAVEN_ARGS; the phone's parts
# from the Maven repository folder BEANGEN_MIDP_REPOSITORY), checks it as a
# phone reads it, and runs it in MicroEmulator on an X server of its own
# (Xvfb), started from the JAD as a phone takes it:
# - the class of Order.txt is the one README.md shows, byte for byte;
# - the JAD names the jar and its size, and agrees with the manifest, which
#   carries the suite's attributes; the jar holds the app's classes alone;
# - every class is preverified for CLDC 1.1 (version 45.3, a StackMap frame
#   at each branch target, no StackMapTable), which javac's own are not;
# - the app, started from the emulator's launcher with the select key,
#   prints every field of its screen read back through the generated
#   getters, then again after a field is typed into, and its window, taken
#   from the screen once it shows the app's picture, is of a phone's size
#   and not blank (BEANGEN_SCREENSHOT=FILE keeps it).
# Each wait has a bound that only fails: what the app prints and shows
# decides. Everything it starts, it stops, also on failure. Exits 77
# (skipped) where a tool or repository is missing.
#   check_phone.sh gradle|maven
set -u
tool=$1
here=$(cd "$(dirname "$0")" && pwd)
bin=
. "$here/harness.sh"
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*"; exit 1; }
command=$tool
[ "$tool" = maven ] && command=mvn
for needed in javac java Xvfb "$command"; do
  command -v "$needed" > /dev/null || skip "no $needed on PATH"
done
[ -n "${BEANGEN_MAVEN_REPOSITORY:-}" ] ||
  skip "BEANGEN_MAVEN_REPOSITORY is not set (the folder of the plugins' Maven repository)"
repository=file://$(cd "$BEANGEN_MAVEN_REPOSITORY" && pwd) ||
  fail "BEANGEN_MAVEN_REPOSITORY: no folder $BEANGEN_MAVEN_REPOSITORY"
if [ "$tool" = maven ]; then
  [ -n "${BEANGEN_MAVEN_ARGS+set}" ] ||
    skip "BEANGEN_MAVEN_ARGS is not set (set it, maybe empty, where mvn can build)"
  read -r -a maven_args <<< "$BEANGEN_MAVEN_ARGS"
fi
midp_jars_or_skip

work=$(mktemp -d) || exit 1
xvfb='' emulator=''
cleanup() {
  [ -z "$emulator" ] || kill "$emulator" 2> /dev/null
  [ -z "$xvfb" ] || kill "$xvfb" 2> /dev/null
  wait 2> /dev/null
  [ "$tool" != gradle ] || GRADLE_USER_HOME=$work/gradle-home gradle --stop > /dev/null 2>&1
  [ -n "${BEANGEN_KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

# The suite, built from a copy of the example as it stands in the tree.
project=$work/midp
cp -R "$here/../examples/midp" "$project"
rm -rf "$project/build" "$project/.gradle" "$project/target"
case $tool in
  gradle)
    GRADLE_USER_HOME=$work/gradle-home gradle --offline --daemon --console=plain -p "$project" \
      -Dbeangen.repository="$repository" -Dmidp.repository="file://$BEANGEN_MIDP_REPOSITORY" \
      build > "$work/build.log" 2>&1 || { cat "$work/build.log"; fail "the Gradle build"; }
    suite=$project/build/libs/bean-order-1.0 javac_classes=$project/build/classes/java/main
    generated=$project/build/generated/sources/beangen/java/main ;;
  maven)
    mvn "${maven_args[@]}" -B -f "$project/pom.xml" -Dbeangen.repository="$repository" \
      package > "$work/build.log" 2>&1 || { cat "$work/build.log"; fail "the Maven build"; }
    suite=$project/target/bean-order-1.0 javac_classes=$project/target/classes
    generated=$project/target/generated-sources/beangen ;;
  *) fail "no tool $tool" ;;
esac
jar=$suite.jar jad=$suite.jad

# The README walks through this class.
perl -0777 -ne 'print $1 if /```java\n(package org\.example\.midp;\n.*?\n\})\n```/s' "$here/../README.md" \
  > "$work/readme-order.java"
[ -s "$work/readme-order.java" ] || fail "README.md shows no class Order"
cmp "$work/readme-order.java" "$generated/org/example/midp/Order.java" ||
  fail "README.md's class Order is not the one the build generated"
echo "README.md's class Order is the generated one, byte for byte"
{ [ -f "$jar" ] && [ -f "$jad" ]; } || fail "no $jar and $jad"

# attribute FILE NAME: the value of the attribute NAME in the JAD or
# manifest FILE (a manifest's long lines continue after a space).
attribute() {
  perl -0777 -ne 's/\r//g; s/\n //g; print "$1\n" if /^\Q'"$2"'\E: *(.*)$/m' "$1"
}
unzip -p "$jar" META-INF/MANIFEST.MF > "$work/MANIFEST.MF" || fail "no manifest in $jar"
declare -A wanted=(
  [MIDlet-1]="Bean order, , org.example.midp.BeanOrder" [MIDlet-Name]="Bean order"
  [MIDlet-Vendor]=beangen [MIDlet-Version]=1.0 [MicroEdition-Profile]=MIDP-2.0
  [MicroEdition-Configuration]=CLDC-1.1)
for name in "${!wanted[@]}"; do
  found=$(attribute "$work/MANIFEST.MF" "$name")
  [ "$found" = "${wanted[$name]}" ] || fail "the manifest's $name is '$found', not '${wanted[$name]}'"
  found=$(attribute "$jad" "$name")
  [ "$found" = "${wanted[$name]}" ] || fail "the JAD's $name is '$found', not '${wanted[$name]}'"
done
[ "$(attribute "$jad" MIDlet-Jar-URL)" = "$(basename "$jar")" ] ||
  fail "the JAD's MIDlet-Jar-URL is '$(attribute "$jad" MIDlet-Jar-URL)', not $(basename "$jar")"
size=$(stat -c %s "$jar")
[ "$(attribute "$jad" MIDlet-Jar-Size)" = "$size" ] ||
  fail "the JAD's MIDlet-Jar-Size is '$(attribute "$jad" MIDlet-Jar-Size)', the jar has $size bytes"
echo "$(basename "$jad"): the suite's attributes, as its manifest's, and the jar's URL and size ($size bytes)"
# The app's classes alone: the phone has its own java.* and javax.*.
others=$(unzip -Z1 "$jar" | grep -vE '^(META-INF/|META-INF/MANIFEST\.MF|org/|org/example/|org/example/midp/|org/example/midp/[A-Za-z0-9$]+\.class)$')
[ -z "$others" ] || fail "the jar holds more than the app's classes: $others"
for class in BeanOrder Order Receipt Tally; do
  unzip -Z1 "$jar" | grep -qx "org/example/midp/$class.class" || fail "no $class.class in the jar"
done

# Preverified, as javac's own classes are not.
java "$here/phone/Preverified.java" "$jar" 45.3 || fail "the suite's classes are not preverified for CLDC"
if java "$here/phone/Preverified.java" "$javac_classes" 51.0 > "$work/javac.check"; then
  fail "javac's classes pass as preverified: the check sees nothing"
fi
echo "javac's own classes do not pass: $(cat "$work/javac.check")"

# The phone: an X server of its own, on the display that it picks and
# names once it takes clients.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 480x640x24 -nolisten tcp 3> "$work/display" > "$work/xvfb.log" 2>&1 &
xvfb=$!
read -r -t 60 display < "$work/display" || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
export DISPLAY=:$display
# The emulator, with a home and temporary folder of its own, opening the
# JAD as a phone would, and then the jar it names.
mkdir -p "$work/home" "$work/tmp"
java -Duser.home="$work/home" -Djava.io.tmpdir="$work/tmp" -jar "$(midp_jar microemulator)" "$jad" \
  > "$work/emulator.log" 2>&1 &
emulator=$!

# shown LINE: the line the app prints when its screen shows these fields.
shown() {
  echo "Bean order: Order customer=Ada cups=$1; Receipt summary=$1 cups for Ada price=EUR $2;" \
       "Tally cups=$1 customer=Ada"
}
java "$here/phone/Screen.java" start "$work/emulator.log" "$(shown 2 5.00)" 120 ||
  { cat "$work/emulator.log"; fail "the app did not start"; }
java "$here/phone/Screen.java" shot "$work/screen.png" 6F4E37 300 120 ||
  { cat "$work/emulator.log"; fail "the screen does not show the app"; }
[ -z "${BEANGEN_SCREENSHOT:-}" ] || cp "$work/screen.png" "$BEANGEN_SCREENSHOT"
# The second field, its 2 rubbed out and a 3 typed.
java "$here/phone/Screen.java" type "$work/emulator.log" "$(shown 3 7.50)" 120 down backspace 3 ||
  { cat "$work/emulator.log"; fail "the app did not take what was typed"; }
if grep -E 'Exception|Error' "$work/emulator.log"; then
  fail "the emulator reported an error"
fi
echo "the suite ran in MicroEmulator, from its JAD: every field read back, before and after typing"
