# Sourced by the test scripts, after `bin` is set to the binary under test.
# A cross build's programs run under BEANGEN_EMULATOR: Wine for Windows builds
# (a .exe), which write through text streams that turn each line feed into
# CR LF; qemu for another processor.
case $bin in
  *.exe) windows=1 ;;
  *) windows= ;;
esac

# Runs the binary with ARGS, under BEANGEN_WRAPPER (valgrind, say) and the
# emulator when they are set.
run_beangen() {
  ${BEANGEN_WRAPPER:-} ${BEANGEN_EMULATOR:-} "$bin" "$@"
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
