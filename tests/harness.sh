# shellcheck shell=bash
# Sourced by the test scripts, after `bin` is set to the binary under test.
# A cross build's programs run under BEANGEN_EMULATOR: Wine for Windows builds
# (a .exe), which write through text streams that turn each line feed into
# CR LF; qemu for another processor.
# shellcheck disable=SC2154 # bin: set by the script that sources this one
case $bin in
  *.exe) windows=1 ;;
  *) windows= ;;
esac
# What a program runs under, as words of a command line: BEANGEN_WRAPPER, a
# command and its arguments split at blanks (valgrind -q, say), and the
# emulator, one program; each none where unset.
read -r -a beangen_wrapper <<< "${BEANGEN_WRAPPER:-}"
beangen_emulator=(${BEANGEN_EMULATOR:+"$BEANGEN_EMULATOR"})

# Runs the binary with ARGS, under the wrapper and the emulator.
run_beangen() {
  "${beangen_wrapper[@]}" "${beangen_emulator[@]}" "$bin" "$@"
}

# Prints standard input as the binary's text stream writes it: each LF as
# CR LF on Windows, unchanged elsewhere.
as_written() {
  if [ -n "$windows" ]; then
    perl -pe 's/\n/\r\n/g'
  else
    cat
  fi
}

# skip_on_windows REASON: skips the check (exit 77) on Windows.
skip_on_windows() {
  if [ -n "$windows" ]; then
    echo "SKIPPED on Windows: $1"
    exit 77
  fi
}

# skip_under_emulator REASON: skips the check (exit 77) where the binary runs
# under an emulator.
skip_under_emulator() {
  if [ -n "${BEANGEN_EMULATOR:-}" ]; then
    echo "SKIPPED under the emulator: $1"
    exit 77
  fi
}

# midp_jar ARTIFACT: the path of ARTIFACT's jar (midpapi20, cldcapi11,
# microemulator, proguard-base) in the Maven repository folder
# BEANGEN_MIDP_REPOSITORY, at the version that tests/phone/parts.txt pins.
midp_jar() {
  local part group version
  part=$(grep -E "^[^#:]+:$1:" "$(dirname "${BASH_SOURCE[0]}")/phone/parts.txt") || return 1
  group=${part%%:*} version=${part##*:}
  echo "$BEANGEN_MIDP_REPOSITORY/${group//.//}/$1/$version/$1-$version.jar"
}

# midp_jars_or_skip: exits 77 (skipped) where BEANGEN_MIDP_REPOSITORY is
# not set, and 1 where it lacks one of the phone's parts.
midp_jars_or_skip() {
  local jar
  [ -n "${BEANGEN_MIDP_REPOSITORY:-}" ] ||
    { echo "SKIPPED: BEANGEN_MIDP_REPOSITORY is not set (a Maven repository with tests/phone/parts.txt)"; exit 77; }
  for jar in midpapi20 cldcapi11 microemulator; do
    [ -f "$(midp_jar "$jar")" ] || { echo "FAILED: no $(midp_jar "$jar")"; exit 1; }
  done
}

# type_list: prints the type tokens of the table as a diagnostic lists them,
# "int, String, ...", from BEANGEN_FIELD_TYPES, the file of them one a line
# that configure writes into the build folder (field_types.txt).
type_list() {
  [ -s "${BEANGEN_FIELD_TYPES:-}" ] || {
    echo "BEANGEN_FIELD_TYPES names no file of the table's types (build/field_types.txt)" >&2
    return 1
  }
  awk '{ printf "%s%s", (NR > 1 ? ", " : ""), $0 } END { print "" }' "$BEANGEN_FIELD_TYPES"
}
