#!/usr/bin/env bash
# The manuals against the programs' option tables: beangen-build's synopsis
# whole, and in each manual the headings of OPTIONS, one for each option of
# the table, in its order, and no other. And the bound of the errors of a
# description, as beangen-build says it, is the manual's.
#   check_options.sh OPTION_TABLE_TOOL BEANGEN_BUILD SOURCE_DIR
set -u
bin=$1 build=$2 source=$3
. "$(dirname "$0")/harness.sh"
table=$(run_beangen | tr -d '\r') || { echo "cannot list the options"; exit 1; }
[ -n "$table" ] || { echo "no options"; exit 1; }
failed=0

# roff TEXT: TEXT as the manuals write it, each - as \-.
roff() { printf '%s' "${1//-/\\-}"; }
# section PAGE NAME: the lines of the section NAME of PAGE.
section() { awk -v name="$2" '/^\.SH / { on = ($0 == ".SH " name); next } on' "$1"; }
# headings PAGE: the line after each .TP of OPTIONS.
headings() { section "$1" OPTIONS | awk 'tp { print; tp = 0 } /^\.TP/ { tp = 1 }'; }
# compare WHAT EXPECTED ACTUAL: fails with their difference where they differ.
compare() {
  if [ "$2" != "$3" ]; then
    echo "$1 differs from the option table:"
    diff <(echo "$2") <(echo "$3") | sed 's/^/  /'
    failed=1
  fi
}

for program in beangen-build beangen; do
  page=$source/man/$program.1.in
  expected_headings="" synopsis=".B $(roff "$program")" alone=""
  while IFS='|' read -r owner name short value kind repeats place choices summary; do
    [ "$owner" = "$program" ] || continue
    : "$kind" "$choices" "$summary"
    if [ -n "$value" ] && [ -n "$short" ]; then
      heading=".BI $(roff "$short") \" $value\" \"\\fR, \\fP$(roff "$name") \" $value"
    elif [ -n "$value" ]; then
      heading=".BI $(roff "$name") \" $value\""
    else
      heading=".B $(roff "$name")"
    fi
    expected_headings+="${expected_headings:+$'\n'}$heading"
    many=""
    [ "$repeats" = many ] && many=...
    case $place in
      alone) alone+="${alone:+ \" | \" }$(roff "$name")" ;;
      required)
        synopsis+=$'\n'".B $(roff "${short:-$name}")"
        [ -z "$value" ] || synopsis+=$'\n'".I $value$many" ;;
      *)
        if [ -n "$value" ]; then
          synopsis+=$'\n'".RB [ $(roff "$name")"$'\n'".IR $value ]$many"
        else
          synopsis+=$'\n'".RB [ $(roff "$name") ]$many"
        fi ;;
    esac
  done <<< "$table"
  [ -n "$expected_headings" ] || { echo "the table has no option of $program"; failed=1; continue; }
  compare "$program.1's OPTIONS" "$expected_headings" "$(headings "$page")"
  if [ "$program" = beangen-build ]; then
    synopsis+=$'\n'".RI [ DESCRIPTION ]..."$'\n'".br"$'\n'".B $(roff "$program")"$'\n'".BR $alone"
    compare "$program.1's SYNOPSIS" "$synopsis" "$(section "$page" SYNOPSIS)"
  else
    # beangen reads its description on standard input: only its second form
    # names options.
    compare "$program.1's SYNOPSIS" ".BR $alone" "$(section "$page" SYNOPSIS | tail -n 1)"
  fi
done

work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
{ echo A; for i in $(seq 1 200); do echo "Bad$i f$i"; done; } > "$work/Many.txt"
(cd "$work" && "${beangen_emulator[@]}" "$build" -d gen Many.txt 2> err)
bound=$(tr -d '\r' < "$work/err" | sed -n 's/.*: note: more errors follow; beangen-build reports at most \([0-9]*\) of a description$/\1/p')
errors=$(grep -c ': error: ' "$work/err")
if [ -z "$bound" ] || [ "$errors" != "$bound" ]; then
  echo "beangen-build said $errors errors of 200, and no bound or another:"; cat "$work/err"; failed=1
else
  for phrase in "at most $bound errors" "reports at most $bound of a description"; do
    grep -qF "$phrase" <(tr '\n' ' ' < "$source/man/beangen-build.1.in") ||
      { echo "man/beangen-build.1.in does not say '$phrase'"; failed=1; }
  done
fi
[ $failed = 0 ] && echo "the manuals show every option of the tables, in their order, and no other, and the bound of $bound errors"
exit $failed
