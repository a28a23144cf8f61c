#!/usr/bin/env bash
# Checks that src/java_letters.h is what tests/JavaLetters.java makes with
# the JDK on PATH, where it is of the Java version the table was made for.
# Exits 77 (skipped) without a JDK, or with one of another version.
#   check_java_letters.sh SOURCE_DIR
set -u
source_dir=$1
command -v java > /dev/null || { echo "SKIPPED: no java on PATH"; exit 77; }
table=$source_dir/src/java_letters.h
made_for=$(sed -n 's/^inline constexpr int kJavaLettersVersion = \([0-9]*\);$/\1/p' "$table")
# The feature version, the 17 of "17.0.15".
here=$(java -version 2>&1 | sed -n '1s/^[^"]*"\([0-9]*\).*/\1/p')
if [ "$here" != "$made_for" ]; then
  echo "SKIPPED: the table is Java $made_for's, the JDK here is Java $here's"
  exit 77
fi
java "$source_dir/tests/JavaLetters.java" | diff - "$table" > /dev/null ||
  { echo "FAILED: $table is not what tests/JavaLetters.java makes"; exit 1; }
echo "src/java_letters.h holds Java $here's letters and digits"
