#!/usr/bin/env bash
# Checks the bash completion of beangen-build: its options, the folders of
# -d and --source-dir, description files, and every word after --.
#   check_completion.sh COMPLETION_SCRIPT
set -u
script=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir -p gen src/sub
touch Person.txt Notes.md src/Order.txt -- -dash.txt
. "$script"
failed=0
# completes WORDS... -- EXPECTED...: the completions of the last word.
completes() {
  local words=() expected=() seen=0 word
  for word in "$@"; do
    if [ "$seen" = 0 ] && [ "$word" = --- ]; then seen=1; continue; fi
    if [ "$seen" = 0 ]; then words+=("$word"); else expected+=("$word"); fi
  done
  COMP_WORDS=("${words[@]}")
  COMP_CWORD=$((${#words[@]} - 1))
  COMPREPLY=()
  _beangen_build
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ')
  local want
  want=$(printf '%s\n' "${expected[@]}" | sort | tr '\n' ' ')
  if [ "$got" != "$want" ]; then
    echo "FAILED: ${words[*]}: completed '$got', expected '$want'"
    failed=1
  fi
}
completes beangen-build --i --- --import --item-constructor
completes beangen-build --s --- --source-dir --state-dir
completes beangen-build --source-dir '' --- gen src
completes beangen-build -d g --- gen
completes beangen-build --package '' ---
completes beangen-build -d gen P --- Person.txt
completes beangen-build -d gen '' --- -dash.txt Person.txt gen src
completes beangen-build -- -d --- -dash.txt
completes beangen-build --state-dir s --- src
# Folders as file names (bash adds their slash, and no space after it), and
# a space after everything else: an option, a file.
declare=$(complete -p beangen-build 2> /dev/null) || { echo "FAILED: no completion for beangen-build"; failed=1; }
case $declare in *filenames*) ;; *) echo "FAILED: folders are not completed as file names: $declare"; failed=1 ;; esac
case $declare in *nospace*) echo "FAILED: no space after an option: $declare"; failed=1 ;; esac
[ "$failed" = 0 ] && echo "bash completes beangen-build's options, folders and descriptions"
exit $failed
