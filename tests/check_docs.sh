#!/usr/bin/env bash
# The manual and the README name every field type of the type table: the
# manual in its list of types (".B TOKEN" on a line of its own), the README
# as `TOKEN`.
#   check_docs.sh TYPE_TOKENS_TOOL SOURCE_DIR
set -u
bin=$1 source=$2
. "$(dirname "$0")/harness.sh"
failed=0
tokens=$(run_beangen | tr -d '\r') || { echo "cannot list the type tokens"; exit 1; }
[ -n "$tokens" ] || { echo "no type tokens"; exit 1; }
while read -r token; do
  grep -qxF ".B $token" "$source/man/beangen.1.in" ||
    { echo "man/beangen.1.in does not list the type $token"; failed=1; }
  grep -qF "\`$token\`" "$source/README.md" ||
    { echo "README.md does not name the type \`$token\`"; failed=1; }
done <<< "$tokens"
[ $failed = 0 ] && echo "the manual and the README name every type: $(echo $tokens)"
exit $failed
