#!/usr/bin/env bash
# Compiles src/kotlinCheck, what a build.gradle.kts writes to configure the
# plugin, with kotlinc against the plugin's classes and Gradle's API: each
# documented property must be assignable from Kotlin.
#   check_kotlin.sh PLUGIN.JAR GRADLE_LIB_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
classpath=$1
for jar in "$2"/*.jar; do classpath+=:$jar; done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
kotlinc -nowarn -classpath "$classpath" -d "$work" "$here"/src/kotlinCheck/*.kt
echo "every documented property of the plugin is assignable from Kotlin"
