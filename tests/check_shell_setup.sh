#!/usr/bin/env bash
# The README's lines for the tarball (its `export` lines after "For the
# tarball") make a shell find what the tarball holds: beangen by name, its
# manual, and beangen-build's completion, which bash-completion's loader
# takes from XDG_DATA_DIRS (2.11 does not look beside PATH). An install
# stands in for the unpacked tarball, at the folder the lines name, below a
# home of the check's own. Exits 77 (skipped) without bash-completion.
#   check_shell_setup.sh CMAKE BUILD_DIR SOURCE_DIR
set -u
cmake=$1 build=$2 source=$3
loader=/usr/share/bash-completion/bash_completion
[ -f "$loader" ] || { echo "SKIPPED: no bash-completion ($loader)"; exit 77; }
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }
lines=$(sed -n '/For the tarball, put/,/^## /p' "$source/README.md" |
        sed -n 's/^    \(export .*\)$/\1/p')
[ -n "$lines" ] || fail "README.md gives no export lines for the tarball"
# shellcheck disable=SC2016 # the README's $HOME and $PATH, as written
folder=$(printf '%s\n' "$lines" | sed -n 's|^export PATH="\$HOME/\([^"]*\)/bin:\$PATH"$|\1|p')
[ -n "$folder" ] || fail "README.md's lines put no \$HOME/FOLDER/bin on PATH: $lines"
"$cmake" --install "$build" --prefix "$work/home/$folder" > /dev/null || fail "the install"
# A shell of the user's, with nothing of its own set: the README's lines,
# then bash-completion as ~/.bashrc loads it, then a completion asked for.
# shellcheck disable=SC2016 # code for the user's shell, which expands it
env -u XDG_DATA_DIRS -u XDG_DATA_HOME -u BASH_COMPLETION_USER_DIR HOME="$work/home" \
  PATH=/usr/bin:/bin bash --norc --noprofile -c "$lines"'
  . '"$loader"'
  command -v beangen > /dev/null || { echo "beangen is not on PATH"; exit 1; }
  __load_completion beangen-build || { echo "bash-completion finds no completion of beangen-build"; exit 1; }
  function=$(complete -p beangen-build | sed -n "s/.* -F \([^ ]*\) .*/\1/p")
  shopt -s extdebug
  declare -F "$function" | cut -d" " -f3-
' > "$work/said" 2>&1 || { cat "$work/said"; fail "the README's lines for the tarball"; }
case $(cat "$work/said") in
  "$work/home/$folder/"*) ;;
  *) cat "$work/said"; fail "the completion of beangen-build is not the tarball's" ;;
esac
echo "with the README's lines, bash completes beangen-build from $(sed "s|$work/home|~|" "$work/said")"
if command -v man > /dev/null; then
  env HOME="$work/home" PATH="$work/home/$folder/bin:/usr/bin:/bin" man -w beangen |
    grep -q "^$work/home/$folder/" || fail "man finds no manual of the tarball's beangen"
  echo "and man finds its manual"
fi
