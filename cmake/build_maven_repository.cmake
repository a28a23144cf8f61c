# Builds beangen's runner and its Maven and Gradle plugins from their
# sources and lays them out as a Maven repository, the same bytes from the
# same sources:
#   cmake -DSETTINGS=FILE -P build_maven_repository.cmake
# where FILE sets SOURCE_DIR, WORK_DIR, OUTPUT, VERSION, RELEASE_DATE (its
# date, YYYY-MM-DD, the jars' time), MVN, GRADLE, FIELD_TYPES (the type
# tokens of the table, one a line), and as
# lists MAVEN_ARGS, GRADLE_ARGS and PROGRAMS (PLATFORM=PATH, the programs
# the runner carries); and TESTS, to run the modules' tests as well (then
# EXECUTABLE, the program they run where not empty, KOTLINC and GRADLE_LIB
# for the Kotlin check, where KOTLINC is found, MORE_MAVENS, more mvn
# programs to run the runner's and Maven plugin's tests with, and
# MIDP_REPOSITORY, the Maven repository folder of the MIDP API and
# MicroEmulator that the Gradle plugin's test projects use).
# OUTPUT then holds org/beangen/ with the runner, the Maven plugin and the
# Gradle plugin (each its jar, sources and Javadoc jars, and pom), the
# Gradle plugin's marker org.beangen.gradle.plugin (pom), each file with its
# .md5 and .sha1, and the group's plugin prefix. What mvn and gradle said
# is in WORK_DIR/build.log.
include("${SETTINGS}")
foreach(variable SOURCE_DIR WORK_DIR OUTPUT VERSION RELEASE_DATE MVN GRADLE PROGRAMS FIELD_TYPES)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "build_maven_repository.cmake: ${SETTINGS} does not set ${variable}")
  endif()
endforeach()
set(PROJECT_VERSION "${VERSION}")
set(BEANGEN_RELEASE_DATE "${RELEASE_DATE}")

# The modules are built from copies, so that the source tree stays as it is;
# their poms take the version and its date here.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
foreach(module plugin-runner maven-plugin gradle-plugin)
  file(COPY "${SOURCE_DIR}/${module}" DESTINATION "${WORK_DIR}"
       PATTERN target EXCLUDE PATTERN build EXCLUDE PATTERN .gradle EXCLUDE)
endforeach()
foreach(module plugin-runner maven-plugin)
  configure_file("${WORK_DIR}/${module}/pom.xml.in" "${WORK_DIR}/${module}/pom.xml" @ONLY)
endforeach()
# The golden runs of beangen-build's output, the table of which files are
# descriptions and the table of the rule of trust, which the runner's tests
# read; the type tokens, which every module's tests read.
file(COPY "${SOURCE_DIR}/tests/protocol/golden.txt" "${SOURCE_DIR}/tests/protocol/descriptions.txt"
          "${SOURCE_DIR}/tests/protocol/trust.txt"
     DESTINATION "${WORK_DIR}/plugin-runner/src/test/resources/org/beangen/runner")
file(COPY "${SOURCE_DIR}/tests/protocol/descriptions.txt"
     DESTINATION "${WORK_DIR}/gradle-plugin/src/test/resources/org/beangen/gradle")
foreach(resources plugin-runner/src/test/resources/org/beangen/runner
                  maven-plugin/src/test/resources/org/beangen/maven
                  gradle-plugin/src/test/resources/org/beangen/gradle)
  configure_file("${FIELD_TYPES}" "${WORK_DIR}/${resources}/field_types.txt" COPYONLY)
endforeach()
file(WRITE "${WORK_DIR}/gradle-plugin/gradle.properties" "version=${VERSION}\n")
# One reactor, so that the Maven plugin finds the runner it depends on.
file(WRITE "${WORK_DIR}/pom.xml"
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
     "<project xmlns=\"http://maven.apache.org/POM/4.0.0\">\n"
     "  <modelVersion>4.0.0</modelVersion>\n"
     "  <groupId>org.beangen</groupId>\n"
     "  <artifactId>beangen-plugins</artifactId>\n"
     "  <version>${VERSION}</version>\n"
     "  <packaging>pom</packaging>\n"
     "  <modules>\n    <module>plugin-runner</module>\n    <module>maven-plugin</module>\n  </modules>\n"
     "  <properties><version.install>3.1.3</version.install></properties>\n"
     "  <build><pluginManagement><plugins><plugin><artifactId>maven-install-plugin</artifactId>"
     "<version>\${version.install}</version></plugin></plugins></pluginManagement></build>\n"
     "  <profiles><profile><id>debian</id>"
     "<properties><version.install>3.1.0</version.install></properties></profile></profiles>\n"
     "</project>\n")

# The programs the runner carries, as PLATFORM/NAME, and their list.
set(programs "${WORK_DIR}/programs")
set(platforms "")
foreach(entry IN LISTS PROGRAMS)
  string(REGEX MATCH "^([a-z0-9_-]+)=(.+)$" matched "${entry}")
  if(NOT matched OR NOT EXISTS "${CMAKE_MATCH_2}")
    message(FATAL_ERROR "build_maven_repository.cmake: no program for ${entry}")
  endif()
  set(platform "${CMAKE_MATCH_1}")
  set(program "${CMAKE_MATCH_2}")
  set(name beangen-build)
  if(platform MATCHES "^windows-")
    set(name beangen-build.exe)
  endif()
  configure_file("${program}" "${programs}/${platform}/${name}" COPYONLY)
  string(APPEND platforms "${platform}\n")
endforeach()
file(WRITE "${programs}/platforms.txt" "${platforms}")

# run WHAT COMMAND...: runs a build, its output into the log, and stops
# with the log's end if it fails.
set(log "${WORK_DIR}/build.log")
function(run what)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${WORK_DIR}"
                  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
  file(APPEND "${log}" "${output}")
  if(NOT status STREQUAL "0")
    string(LENGTH "${output}" length)
    if(length GREATER 6000)
      math(EXPR from "${length} - 6000")
      string(SUBSTRING "${output}" ${from} -1 output)
    endif()
    message(FATAL_ERROR "${output}\nbuilding the ${what} failed (${status}): ${ARGN}\n(all of it: ${log})")
  endif()
  # The tests' summary lines.
  string(REGEX MATCHALL "[^\n]*(Tests run:|Passed: |BeangenPluginTest >|BUILD S|Gradle types and members|from Kotlin| cache|swapped|left out|compiled against|not served)[^\n]*"
         said "${output}")
  foreach(line IN LISTS said)
    message(STATUS "${line}")
  endforeach()
endfunction()

if(TESTS)
  run("runner and Maven plugin" "${MVN}" ${MAVEN_ARGS} -B -f "${WORK_DIR}/pom.xml"
      "-Dbeangen.programs=${programs}" "-Dbeangen.executable=${EXECUTABLE}" install)
  foreach(more IN LISTS MORE_MAVENS)
    execute_process(COMMAND "${more}" --version OUTPUT_VARIABLE more_version ERROR_QUIET)
    string(REGEX MATCH "Apache Maven [^ \n]+" more_version "${more_version}")
    message(STATUS "The runner and Maven plugin with ${more_version}:")
    run("runner and Maven plugin with ${more_version}" "${more}" ${MAVEN_ARGS} -B
        -f "${WORK_DIR}/pom.xml" "-Dbeangen.programs=${programs}"
        "-Dbeangen.executable=${EXECUTABLE}" install)
  endforeach()
  run("runner's cache, as other users meet it" "${SOURCE_DIR}/plugin-runner/check_cache.sh"
      "${WORK_DIR}/plugin-runner/target/beangen-runner-${VERSION}.jar")
  if("$ENV{BEANGEN_GRADLE_VERSIONS}" STREQUAL "")
    message(STATUS "beangen: no Gradle with a configuration cache in BEANGEN_GRADLE_VERSIONS:"
                   " the Gradle plugin's configuration cache cases are left out")
  else()
    message(STATUS "beangen: the Gradle plugin's configuration cache cases run with"
                   " $ENV{BEANGEN_GRADLE_VERSIONS}")
  endif()
  run("Gradle plugin" "${GRADLE}" ${GRADLE_ARGS} --offline --no-daemon --console=plain
      -p "${WORK_DIR}/gradle-plugin"
      "-Pbeangen.runner=${WORK_DIR}/plugin-runner/target/beangen-runner-${VERSION}.jar"
      "-Pbeangen.executable=${EXECUTABLE}" "-Pbeangen.midpRepository=${MIDP_REPOSITORY}" test jar)
  set(plugin_jar "${WORK_DIR}/gradle-plugin/build/libs/beangen-gradle-plugin-${VERSION}.jar")
  run("Gradle plugin's API guard" "${SOURCE_DIR}/gradle-plugin/check_gradle_api.sh" "${plugin_jar}")
  run("Gradle plugin against newer Gradle APIs" "${SOURCE_DIR}/gradle-plugin/check_gradle_apis.sh"
      "${WORK_DIR}/plugin-runner/target/beangen-runner-${VERSION}.jar" "${MVN}" ${MAVEN_ARGS})
  if(KOTLINC)
    run("Kotlin check" "${SOURCE_DIR}/gradle-plugin/check_kotlin.sh" "${plugin_jar}" "${GRADLE_LIB}")
  else()
    message(STATUS "beangen: no kotlinc: the Kotlin check of the Gradle plugin is left out")
  endif()
  return()
endif()

run("runner and Maven plugin" "${MVN}" ${MAVEN_ARGS} -B -q -f "${WORK_DIR}/pom.xml"
    "-Dbeangen.programs=${programs}" -DskipTests -Dinvoker.skip=true package)
run("Gradle plugin" "${GRADLE}" ${GRADLE_ARGS} --offline --no-daemon -q
    -p "${WORK_DIR}/gradle-plugin"
    "-Pbeangen.runner=${WORK_DIR}/plugin-runner/target/beangen-runner-${VERSION}.jar"
    jar sourcesJar javadocJar)

file(REMOVE_RECURSE "${OUTPUT}")
set(group "${OUTPUT}/org/beangen")
# place FILE ARTIFACT SUFFIX: puts FILE in the repository as ARTIFACT's
# ARTIFACT-VERSION${SUFFIX} (.jar, -sources.jar, .pom).
function(place file artifact suffix)
  set(folder "${group}/${artifact}/${VERSION}")
  file(MAKE_DIRECTORY "${folder}")
  configure_file("${file}" "${folder}/${artifact}-${VERSION}${suffix}" COPYONLY)
endfunction()
# Each jar with its sources and its Javadoc, as a published repository holds
# them, and its pom.
foreach(built IN ITEMS "beangen-runner:${WORK_DIR}/plugin-runner/target"
                       "beangen-maven-plugin:${WORK_DIR}/maven-plugin/target"
                       "beangen-gradle-plugin:${WORK_DIR}/gradle-plugin/build/libs")
  string(REGEX MATCH "^([^:]+):(.+)$" matched "${built}")
  foreach(suffix .jar -sources.jar -javadoc.jar)
    place("${CMAKE_MATCH_2}/${CMAKE_MATCH_1}-${VERSION}${suffix}" "${CMAKE_MATCH_1}" "${suffix}")
  endforeach()
endforeach()
place("${WORK_DIR}/plugin-runner/pom.xml" beangen-runner .pom)
place("${WORK_DIR}/maven-plugin/pom.xml" beangen-maven-plugin .pom)
configure_file("${SOURCE_DIR}/packaging/beangen-gradle-plugin.pom.in"
               "${WORK_DIR}/beangen-gradle-plugin.pom" @ONLY)
place("${WORK_DIR}/beangen-gradle-plugin.pom" beangen-gradle-plugin .pom)
configure_file("${SOURCE_DIR}/packaging/org.beangen.gradle.plugin.pom.in"
               "${WORK_DIR}/org.beangen.gradle.plugin.pom" @ONLY)
place("${WORK_DIR}/org.beangen.gradle.plugin.pom" org.beangen.gradle.plugin .pom)
# The prefix, so that `mvn beangen:generate` finds the plugin where the
# group org.beangen is among the settings' pluginGroups.
file(WRITE "${group}/maven-metadata.xml"
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<metadata>\n  <plugins>\n    <plugin>\n"
     "      <name>beangen Maven plugin</name>\n      <prefix>beangen</prefix>\n"
     "      <artifactId>beangen-maven-plugin</artifactId>\n    </plugin>\n  </plugins>\n</metadata>\n")

# Checksums, which Maven checks.
file(GLOB_RECURSE files "${OUTPUT}/*")
foreach(file IN LISTS files)
  foreach(algorithm MD5 SHA1)
    file(${algorithm} "${file}" sum)
    string(TOLOWER "${algorithm}" extension)
    file(WRITE "${file}.${extension}" "${sum}")
  endforeach()
endforeach()
