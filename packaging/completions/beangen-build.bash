# bash completion for beangen-build: its options, the folders that -d,
# --state-dir and --source-dir take, the forms of --diagnostics, each also
# after '=', and description files (*.txt) after them. An option or a file
# is followed by a space; a folder, which bash shows with its slash, is not,
# so that its files can follow.
_beangen_build() {
  local current=${COMP_WORDS[COMP_CWORD]} previous=${COMP_WORDS[COMP_CWORD-1]}
  local options="-d --directory --state-dir --package --import --item-constructor
    --source-dir --list --verbose --diagnostics --help --version --"
  local word option=$previous
  # After --, every word is a description.
  for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do
    if [ "$word" = -- ]; then
      mapfile -t COMPREPLY < <(compgen -f -X '!*.txt' -- "$current"; compgen -d -- "$current")
      return
    fi
  done
  # A long option's value after '=', which bash makes a word of its own.
  if [ "$current" = = ] && [[ $previous == --?* ]]; then
    current=
  elif [ "$previous" = = ] && [ "$COMP_CWORD" -ge 2 ] && [[ ${COMP_WORDS[COMP_CWORD-2]} == --?* ]]; then
    option=${COMP_WORDS[COMP_CWORD-2]}
  fi
  case $option in
    -d|--directory|--state-dir|--source-dir)
      mapfile -t COMPREPLY < <(compgen -d -- "$current")
      return ;;
    --package|--import)
      COMPREPLY=()
      return ;;
    --diagnostics)
      mapfile -t COMPREPLY < <(compgen -W "human json" -- "$current")
      return ;;
  esac
  if [[ $current == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$current")
  else
    mapfile -t COMPREPLY < <(compgen -f -X '!*.txt' -- "$current"; compgen -d -- "$current")
  fi
}
complete -o filenames -F _beangen_build beangen-build
