# Builds the Maven and Gradle plugins from their sources and lays them out as
# a Maven repository, the same bytes from the same sources:
#   cmake -DSETTINGS=FILE -P build_maven_repository.cmake
# where FILE sets SOURCE_DIR, WORK_DIR, OUTPUT, VERSION, MVN, GRADLE, and
# MAVEN_ARGS and GRADLE_ARGS as lists.
# OUTPUT then holds org/beangen/ with the Maven plugin (jar and pom), the
# Gradle plugin (jar and pom) and its marker org.beangen.gradle.plugin (pom),
# each file with its .md5 and .sha1, and the group's plugin prefix.
include("${SETTINGS}")
foreach(variable SOURCE_DIR WORK_DIR OUTPUT VERSION MVN GRADLE)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "build_maven_repository.cmake: ${SETTINGS} does not set ${variable}")
  endif()
endforeach()

# The plugins are built from copies, so that the source tree stays as it is.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
foreach(plugin maven-plugin gradle-plugin)
  file(COPY "${SOURCE_DIR}/${plugin}" DESTINATION "${WORK_DIR}"
       PATTERN target EXCLUDE PATTERN build EXCLUDE PATTERN .gradle EXCLUDE)
endforeach()

# run WHAT COMMAND...: runs a build, and stops with its output if it fails.
function(run what)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${WORK_DIR}"
                  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
  if(NOT status STREQUAL "0")
    message(FATAL_ERROR "${output}\nbuilding the ${what} failed (${status}): ${ARGN}")
  endif()
endfunction()
run("Maven plugin" "${MVN}" ${MAVEN_ARGS} -B -q -f "${WORK_DIR}/maven-plugin/pom.xml"
    -DskipTests -Dinvoker.skip=true package)
# The Gradle plugin needs nothing beyond Gradle's own API to make its jar.
run("Gradle plugin" "${GRADLE}" ${GRADLE_ARGS} --offline --no-daemon -q
    -p "${WORK_DIR}/gradle-plugin" jar)

file(REMOVE_RECURSE "${OUTPUT}")
set(group "${OUTPUT}/org/beangen")
# place FILE ARTIFACT EXTENSION: puts FILE in the repository as ARTIFACT's.
function(place file artifact extension)
  set(folder "${group}/${artifact}/${VERSION}")
  file(MAKE_DIRECTORY "${folder}")
  configure_file("${file}" "${folder}/${artifact}-${VERSION}.${extension}" COPYONLY)
endfunction()
place("${WORK_DIR}/maven-plugin/target/beangen-maven-plugin-${VERSION}.jar" beangen-maven-plugin jar)
place("${WORK_DIR}/maven-plugin/pom.xml" beangen-maven-plugin pom)
place("${WORK_DIR}/gradle-plugin/build/libs/beangen-gradle-plugin-${VERSION}.jar"
      beangen-gradle-plugin jar)
configure_file("${SOURCE_DIR}/packaging/beangen-gradle-plugin.pom.in"
               "${WORK_DIR}/beangen-gradle-plugin.pom" @ONLY)
place("${WORK_DIR}/beangen-gradle-plugin.pom" beangen-gradle-plugin pom)
configure_file("${SOURCE_DIR}/packaging/org.beangen.gradle.plugin.pom.in"
               "${WORK_DIR}/org.beangen.gradle.plugin.pom" @ONLY)
place("${WORK_DIR}/org.beangen.gradle.plugin.pom" org.beangen.gradle.plugin pom)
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
