#!/usr/bin/env bash
# Every version of a phone's part (tests/phone/parts.txt: the MIDP and CLDC
# API jars, MicroEmulator, ProGuard) that the README, CONTRIBUTING.md, the
# examples and the plugins' test projects name is the one parts.txt pins,
# in each form they write it: group:artifact:version, a Maven
# <artifactId> and its <version>, a jar's file name, a repository path.
#   check_parts.sh SOURCE_DIR
set -u
source=$1
cd "$source" || exit 1
mapfile -t files < <(printf '%s\n' README.md CONTRIBUTING.md
  find examples maven-plugin/src/it gradle-plugin/src/test -type f \
    \( -name '*.gradle' -o -name '*.xml' -o -name '*.txt' -o -name '*.java' -o -name '*.groovy' \) \
    -not -path '*/build/*' -not -path '*/target/*' | sort)
failed=0 count=0
while IFS=: read -r group artifact version; do
  { [ -n "$group" ] && [ "${group#\#}" = "$group" ]; } || continue
  for file in "${files[@]}"; do
    while read -r found; do
      [ -n "$found" ] || continue
      count=$((count + 1))
      if [ "$found" != "$version" ]; then
        echo "$file: $artifact $found, where tests/phone/parts.txt pins $version"
        failed=1
      fi
    done < <(GROUP=$group ARTIFACT=$artifact perl -0777 -ne '
      my ($g, $a) = ($ENV{GROUP}, $ENV{ARTIFACT});
      (my $path = $g) =~ s/\./\//g;
      my $v = qr/([0-9]+(?:\.[0-9A-Za-z-]+)*)/;
      while (/\Q$g:$a:\E$v/g) { print "$1\n" }
      while (/<artifactId>\Q$a\E<\/artifactId>\s*<version>([^<]*)</g) { print "$1\n" }
      while (/(?<![\w-])\Q$a\E-$v\.jar/g) { print "$1\n" }
      while (/\Q$path\/$a\/\E$v\//g) { print "$1\n" }
    ' "$file")
  done
done < tests/phone/parts.txt
[ "$count" -ge 20 ] || { echo "only $count versions of the phone's parts found: the patterns miss them"; failed=1; }
[ $failed = 0 ] && echo "$count versions of the phone's parts, in the README and the examples, are those of tests/phone/parts.txt"
exit $failed
