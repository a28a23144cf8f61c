#!/usr/bin/env bash
# Compiles classes that beangen generates, each after the import of the MIDP
# user-interface classes that beangen-build's header gives, with javac
# --release 8 against the real MIDP 2.0 and CLDC 1.1 API jars, and runs
# BeanCheck on them with MicroEmulator's implementation of MIDP (the API
# jars only declare it): a few of the README's kind, and one with a field of
# every type the type table has. Exits 77 (skipped) when there is no JDK or
# BEANGEN_MIDP_REPOSITORY is not set.
#   java_client.sh BINARY TYPE_TOKENS_TOOL
set -u
bin=$1 types=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/harness.sh"
if ! command -v javac > /dev/null || ! command -v java > /dev/null; then
  echo "SKIPPED: no javac and java on PATH"
  exit 77
fi
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
midp_jars_or_skip

classes=()
generate() {
  local name=$1; shift
  { printf 'import javax.microedition.lcdui.*;\n\n'
    printf '%s\n' "$*" | run_beangen; } > "$work/$name.java" || {
    echo "beangen failed for: $*"; exit 1; }
  classes+=("$name")
}
generate Person "$(cat "$here/../examples/Person.txt")"
generate Point Point int x int y
generate Label Label StringItem text
generate Counter Counter int i String S
generate Widget Widget TextField i StringItem S String T int _count TextField URL int myValue
every=$(bin=$types run_beangen | tr -d '\r' | awk '{ printf " %s field%d", $1, NR }')
generate Every "Every$every"

cp "$here/java/"*.java "$work/"
api=$(midp_jar midpapi20):$(midp_jar cldcapi11)
( cd "$work" && javac -Xlint:-options --release 8 -cp "$api" -d classes ./*.java ) || exit 1
java -cp "$work/classes:$(midp_jar microemulator)" BeanCheck "${classes[@]}"
