#!/usr/bin/env bash
# Holds beangen-build's keywords, literals and names of no type (what
# JAVA_WORDS_TOOL prints) to the JDK's on PATH: tests/JavaKeywords.java.
# Exits 77 (skipped) without a JDK of Java 11 or later, which runs a source
# file.
#   check_java_keywords.sh JAVA_WORDS_TOOL SOURCE_DIR
set -u
bin=$1 source_dir=$2
. "$(dirname "$0")/harness.sh"
command -v java > /dev/null || { echo "SKIPPED: no java on PATH"; exit 77; }
version=$(java -version 2>&1 | sed -n '1s/^[^"]*"\([0-9]*\).*/\1/p')
[ "${version:-0}" -ge 11 ] 2> /dev/null ||
  { echo "SKIPPED: java is Java ${version:-?}'s; a source file runs from Java 11 on"; exit 77; }
words=$(run_beangen | tr -d '\r') || { echo "FAILED: cannot list the table's words"; exit 1; }
[ -n "$words" ] || { echo "FAILED: the table lists no words"; exit 1; }
# javac's tokens, which the check reads for the JDK's keywords, are in a
# package that the compiler's module does not export.
printf '%s\n' "$words" |
  java --add-exports jdk.compiler/com.sun.tools.javac.parser=ALL-UNNAMED \
    "$source_dir/tests/JavaKeywords.java" || { echo "FAILED: the table is not the JDK's"; exit 1; }
