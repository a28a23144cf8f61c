#!/usr/bin/env bash
# Checks a shell's completion of beangen-build against its option table:
# every option offered, and no other, with the table's words where the
# shell shows them (zsh, fish); after each option its value, as the table
# says (folders, nothing, its forms), written apart or after '='; and
# description files and folders elsewhere, every word after --.
#   check_completion.sh bash|zsh|fish COMPLETION_SCRIPT OPTION_TABLE_TOOL
# The shell is the one on PATH; without it the check says so and fails.
set -u
shell=$1
script=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
bin=$3
. "$(dirname "$0")/harness.sh"
command -v "$shell" > /dev/null || { echo "FAILED: no $shell on PATH to check its completion"; exit 1; }
table=$(run_beangen | tr -d '\r' | grep '^beangen-build|') || { echo "FAILED: no option table"; exit 1; }
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
# A file and a folder with a space in their names, each one word.
mkdir -p "$work/files/gen" "$work/files/src/sub" "$work/files/old gen" "$work/bare"
(cd "$work/files" && touch Person.txt 'My Order.txt' Notes.md src/Order.txt -- -dash.txt) || exit 1
failed=0

# The zsh that completes: a zsh in a pseudo-terminal, with compinit and the
# completion's folder; its compadd prints each match (WORD|DESCRIPTION),
# the word as typed once unquoted, as it adds it, and the shell exits after
# the completion.
cat > "$work/capture.zsh" <<'ZSH'
zmodload zsh/zpty || exit 1
zpty z zsh -f -i
zpty -w z "PROMPT='%% '; fpath=(${(q)1} \$fpath); autoload -Uz compinit; compinit -u -D"
zpty -w z 'compadd () {
  if [[ ${@[1,(i)(-|--)]} == *-(O|A|D)\ * ]]; then builtin compadd "$@"; return $?; fi
  typeset -a hits descriptions named
  if (( $@[(I)-d] )); then
    named=${@[$[${@[(i)-d]}+1]]}
    if [[ $named == \(* ]]; then eval "descriptions=$named"; else descriptions=( "${(@P)named}" ); fi
  fi
  builtin compadd -A hits -D descriptions "$@"
  builtin compadd "$@"
  setopt localoptions norcexpandparam extendedglob
  typeset -A apre hpre hsuf asuf
  zparseopts -E P:=apre p:=hpre S:=asuf s:=hsuf
  local i described
  for i in {1..$#hits}; do
    [[ -n $hits[i] ]] || continue
    (( $#descriptions >= i )) && described=${${${descriptions[i]}##$hits[i] #}#-- } || described=
    print -r -- "<<$IPREFIX$apre$hpre${(Q)hits[i]}$hsuf$asuf|$described>>"
  done
}'
zpty -w z 'bindkey "^I" complete-word; comppostfuncs=(exit)'
zpty -w z "$2"$'\t'
out=
while zpty -r z chunk; do out+=$chunk; done
zpty -d z
print -r -- "$out" | tr -d '\r' | grep -ao '<<[^<>]*>>' | sed 's/^<<//; s/>>$//' | grep -v '^\$IPREFIX'
exit 0
ZSH

# offered FOLDER LINE: what the shell offers at the end of the command line
# LINE, typed in FOLDER: WORD|DESCRIPTION a line, sorted, each once.
offered() {
  case $shell in
    bash)
      # shellcheck disable=SC2030 # the completion's words, set for this run alone
      (
        cd "$1" || exit 1
        # shellcheck source=../packaging/completions/beangen-build.bash
        . "$script"
        read -r -a COMP_WORDS <<< "${2//=/ = }"
        case $2 in *' ') COMP_WORDS+=("") ;; esac
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        COMPREPLY=()
        _beangen_build
        [ ${#COMPREPLY[@]} = 0 ] || printf '%s|\n' "${COMPREPLY[@]}"
      ) ;;
    fish)
      (cd "$1" && XDG_CONFIG_HOME="$work/xdg" XDG_DATA_HOME="$work/xdg" XDG_CACHE_HOME="$work/xdg" fish --no-config -c "source $(printf '%q' "$script"); complete -C $(printf '%q' "$2")") |
        tr '\t' '|' | sed '/|/!s/$/|/' ;;
    zsh)
      (cd "$1" && zsh -f "$work/capture.zsh" "$(dirname "$script")" "$2") ;;
  esac | LC_ALL=C sort -u
}
# words FOLDER LINE [PREFIX]: the words offered, without PREFIX, a folder's
# slash or a description, one a line.
words() {
  offered "$1" "$2" | sed "s/|.*//; s|^${3:-}||; s|/\$||" | LC_ALL=C sort -u
}
# expect WHAT EXPECTED ACTUAL
expect() {
  if [ "$2" != "$3" ]; then
    echo "FAILED: $shell, $1: offered"
    printf '    %s\n' "${3//$'\n'/$'\n'    }"
    echo "  expected"
    printf '    %s\n' "${2//$'\n'/$'\n'    }"
    failed=1
  fi
}
lines() { if [ $# -gt 0 ]; then printf '%s\n' "$@" | LC_ALL=C sort -u; fi; }

# Every option, after - and after --; zsh and fish leave -- itself to the
# user, and show the table's words.
all=() long=() described=()
while IFS='|' read -r _ name short value kind repeats place choices summary; do
  : "$value" "$kind" "$repeats" "$place" "$choices"
  if [ "$name" = -- ] && [ "$shell" != bash ]; then continue; fi
  all+=("$name") long+=("$name") described+=("$name|$summary")
  [ -z "$short" ] || all+=("$short")
done <<< "$table"
expect "the options after -" "$(lines "${all[@]}")" "$(words "$work/bare" "beangen-build -")"
expect "the long options" "$(lines "${long[@]}")" "$(words "$work/bare" "beangen-build --")"
if [ "$shell" != bash ]; then
  expect "the options' words" "$(lines "${described[@]}")" "$(offered "$work/bare" "beangen-build --")"
fi

# Each option's value, apart and after '='.
descriptions=$(lines -dash.txt 'My Order.txt' Person.txt gen 'old gen' src)
while IFS='|' read -r _ name short value kind repeats place choices summary; do
  : "$repeats" "$summary"
  case $kind in
    folder) values=$(lines gen 'old gen' src) ;;
    name) values="" ;;
    choice) read -r -a words <<< "$choices"; values=$(lines "${words[@]}") ;;
    none) values=$descriptions ;;
  esac
  # Nothing follows --help or --version; after -- a word is a description,
  # even one that starts with -.
  [ "$place" = alone ] && continue
  expect "after '$name'" "$values" "$(words "$work/files" "beangen-build $name ")"
  [ -z "$short" ] || expect "after '$short'" "$values" "$(words "$work/files" "beangen-build $short ")"
  if [ -n "$value" ]; then
    expect "after '$name='" "$values" "$(words "$work/files" "beangen-build $name=" "$name=")"
  fi
done <<< "$table"
expect "a description" "$descriptions" "$(words "$work/files" "beangen-build ")"
expect "a description after --" "-dash.txt" "$(words "$work/files" "beangen-build -- -")"
expect "the folders" "gen" "$(words "$work/files" "beangen-build -d g")"
expect "inside a folder" "$(lines src/Order.txt src/sub)" "$(words "$work/files" "beangen-build src/")"
expect "options by their start" "$(lines --import --item-constructor)" "$(words "$work/files" "beangen-build --i")"
expect "a folder by its start" "src" "$(words "$work/files" "beangen-build -d gen --state-dir s")"
expect "a description by its start" "Person.txt" "$(words "$work/files" "beangen-build -d gen P")"
expect "an option's name after --" "-dash.txt" "$(words "$work/files" "beangen-build -- -d")"

if [ "$shell" = bash ]; then
  # Folders as file names (bash adds their slash, and no space after it),
  # and a space after everything else: an option, a file.
  # shellcheck source=../packaging/completions/beangen-build.bash
  declare=$(. "$script" && complete -p beangen-build 2> /dev/null) ||
    { echo "FAILED: no completion for beangen-build"; failed=1; }
  case $declare in *filenames*) ;; *) echo "FAILED: folders are not completed as file names: $declare"; failed=1 ;; esac
  case $declare in *nospace*) echo "FAILED: no space after an option: $declare"; failed=1 ;; esac
fi
[ "$failed" = 0 ] && echo "$shell completes beangen-build's ${#long[@]} options as its table has them, their values, folders and descriptions"
exit $failed
