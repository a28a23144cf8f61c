# bash completion for beangen-build: its options, the folders that -d,
# --state-dir and --source-dir take, and description files (*.txt) after
# them. An option or a file is followed by a space; a folder, which bash
# shows with its slash, is not, so that its files can follow.
_beangen_build() {
  local current=${COMP_WORDS[COMP_CWORD]} previous=${COMP_WORDS[COMP_CWORD-1]}
  local options="-d --directory --state-dir --package --import --item-constructor --list
    --verbose --source-dir --help --version --"
  local word
  # After --, every word is a description.
  for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do
    if [ "$word" = -- ]; then
      COMPREPLY=($(compgen -f -X '!*.txt' -- "$current") $(compgen -d -- "$current"))
      return
    fi
  done
  case $previous in
    -d|--directory|--state-dir|--source-dir)
      COMPREPLY=($(compgen -d -- "$current"))
      return ;;
    --package|--import)
      COMPREPLY=()
      return ;;
  esac
  if [[ $current == -* ]]; then
    COMPREPLY=($(compgen -W "$options" -- "$current"))
  else
    COMPREPLY=($(compgen -f -X '!*.txt' -- "$current") $(compgen -d -- "$current"))
  fi
}
complete -o filenames -F _beangen_build beangen-build
