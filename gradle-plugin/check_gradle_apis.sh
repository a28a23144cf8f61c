#!/usr/bin/env bash
# Compiles the plugin's sources against the Gradle API that Maven Central
# serves of newer Gradles (dev.gradleplugins:gradle-api, 7.6 and 8; none of
# Gradle 9 is served there, whose API check_gradle_api.sh guards instead).
# Where no registry serves them (an offline build), says so and checks
# nothing.
#   check_gradle_apis.sh RUNNER.JAR MVN [MAVEN_ARG...]
set -uo pipefail
runner=$1 mvn=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mapfile -t sources < <(find "$here/src/main/java" -name '*.java')
status=0
for version in 7.6.4 8.11.1; do
  mkdir -p "$work/$version"
  cat > "$work/$version/pom.xml" <<POM
<project xmlns="http://maven.apache.org/POM/4.0.0">
  <modelVersion>4.0.0</modelVersion>
  <groupId>org.beangen.check</groupId>
  <artifactId>gradle-api-$version</artifactId>
  <version>1</version>
  <dependencies>
    <dependency>
      <groupId>dev.gradleplugins</groupId>
      <artifactId>gradle-api</artifactId>
      <version>$version</version>
    </dependency>
  </dependencies>
</project>
POM
  if ! "$mvn" "$@" -B -q -f "$work/$version/pom.xml" dependency:copy-dependencies \
      -DoutputDirectory="$work/$version/lib" > "$work/$version/resolve.log" 2>&1; then
    echo "the Gradle API of $version is not served here: left out (check_gradle_api.sh guards it)"
    continue
  fi
  classpath=$(find "$work/$version/lib" -name '*.jar' | tr '\n' ':')$runner
  if javac -d "$work/$version/classes" -cp "$classpath" --release 8 -Xlint:all,-options,-processing \
      "${sources[@]}" > "$work/$version/javac.log" 2>&1; then
    warnings=$(grep -c 'warning:' "$work/$version/javac.log")
    echo "compiled against the Gradle API of $version: no error, $warnings warnings"
    grep 'warning:' "$work/$version/javac.log" | sed 's/^/  /'
  else
    cat "$work/$version/javac.log"
    echo "FAILED: the plugin does not compile against the Gradle API of $version"
    status=1
  fi
done
exit $status
