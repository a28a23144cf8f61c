#!/usr/bin/env bash
# The documents name the field types of the type table where they list
# them, each list whole:
# - the manual, in its list of types: the ".B TOKEN" after each ".TP" from
#   "The field type is one of exactly these tokens" to the next ".PP", in
#   the table's order;
# - the README, in its sentence "The field types are ...", up to ", whose"
#   or the sentence's end: the `TOKEN`s there, in any order;
# - every list "(types: A, B, ...)" written out in the sources, documents
#   and tests of every language alike (the history in CHANGELOG.md aside),
#   a string split over lines read whole: the table's, in its order. Texts
#   that derive the list from the table write no such list.
#   check_docs.sh TYPE_TOKENS_TOOL SOURCE_DIR
set -u
bin=$1 source=$2
. "$(dirname "$0")/harness.sh"
failed=0
tokens=$(run_beangen | tr -d '\r') || { echo "cannot list the type tokens"; exit 1; }
[ -n "$tokens" ] || { echo "no type tokens"; exit 1; }
table=${tokens//$'\n'/ }
list=$(echo "$tokens" | paste -sd, - | sed 's/,/, /g')

manual=$(perl -ne '
  $in = 1 if /^The field type is one of exactly these tokens/;
  next unless $in;
  last if /^\.PP/;
  print "$1\n" if $tp && /^\.B (\S+)$/;
  $tp = /^\.TP$/;
' "$source/man/beangen.1.in")
if [ "${manual//$'\n'/ }" != "$table" ]; then
  echo "man/beangen.1.in lists the types '${manual//$'\n'/ }' where the table has '$table'"
  failed=1
fi

readme=$(perl -0777 -ne '
  s/\s+/ /g;
  if (/The field types are (.*?)(?:, whose|\.(?: |$))/) {
    my $span = $1;
    print "$1\n" while $span =~ /`([^`]+)`/g;
  } else {
    print "-\n";
  }
' "$source/README.md" | sort)
if [ "$readme" = "-" ]; then
  echo "README.md has no sentence 'The field types are ...'"
  failed=1
elif [ "${readme//$'\n'/ }" != "$(echo "$tokens" | sort | paste -sd' ' -)" ]; then
  echo "README.md's sentence 'The field types are ...' names '${readme//$'\n'/ }' where the table has '$table'"
  failed=1
fi

count=0
while IFS= read -r found; do
  [ -n "$found" ] || continue
  count=$((count + 1))
  where=${found%%$'\t'*} written=${found#*$'\t'}
  if [ "$written" != "$list" ]; then
    echo "$where: the types written out as '$written' where the table has '$list'"
    failed=1
  fi
done < <(cd "$source" && grep -rIl --exclude-dir='build*' --exclude-dir=.git \
           --exclude-dir=node_modules --exclude-dir=target --exclude-dir=.gradle \
           --exclude=CHANGELOG.md -e '(types: ' . | sed 's|^\./||' | sort |
         perl -e '
           # Each "(types: " of a file, by its line; its list read with the
           # pieces of a string that a line end splits ("...\n  "..., or
           # with a "+" between) joined.
           for my $file (map { chomp; $_ } <STDIN>) {
             open(my $in, "<", $file) or next;
             my $text = do { local $/; <$in> };
             my @lines;
             while ($text =~ /\(types: /g) {
               push @lines, 1 + (substr($text, 0, $-[0]) =~ tr/\n//);
             }
             (my $joined = $text) =~ s/"\s*\+?\s*\n\s*\+?\s*"//g;
             my $i = 0;
             while ($joined =~ /\(types: /g) {
               my $line = $lines[$i++] // "?";
               my $rest = substr($joined, $+[0]);
               print "$file:$line\t$1\n" if $rest =~ /^(\w+(?:, \w+)*)\\?\)/;
             }
           }')

[ $failed = 0 ] &&
  echo "the manual's and the README's lists, and $count lists written out, name every type: $table"
exit $failed
