# The phone's parts of parts.txt, which the Java, consumer and phone tests
# take from a Maven repository folder: BEANGEN_MIDP_REPOSITORY, or else
# Maven's local repository, into which configure has Maven fetch them from
# Maven Central (with BEANGEN_MAVEN_ARGS) where they are not there yet.
# Sets beangen_midp_repository to the folder, or beangen_midp_why to why
# there is none.
set(BEANGEN_MIDP_REPOSITORY "" CACHE PATH
    "A Maven repository folder with the parts of tests/phone/parts.txt (empty: Maven fetches them)")
set(beangen_midp_repository "")
set(beangen_midp_why "")

file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/parts.txt midp_parts REGEX "^[^#]")
set(midp_paths)
set(midp_dependencies "")
foreach(part IN LISTS midp_parts)
  string(REPLACE ":" ";" fields "${part}")
  list(GET fields 0 group)
  list(GET fields 1 artifact)
  list(GET fields 2 version)
  string(REPLACE "." "/" group_path "${group}")
  list(APPEND midp_paths "${group_path}/${artifact}/${version}/${artifact}-${version}.jar")
  string(APPEND midp_dependencies "    <dependency><groupId>${group}</groupId>"
         "<artifactId>${artifact}</artifactId><version>${version}</version></dependency>\n")
endforeach()

# midp_missing(FOLDER VAR): sets VAR to the first part's jar that the
# repository FOLDER lacks, or to nothing.
function(midp_missing folder var)
  foreach(path IN LISTS midp_paths)
    if(NOT EXISTS "${folder}/${path}")
      set(${var} "${path}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${var} "" PARENT_SCOPE)
endfunction()

if(BEANGEN_MIDP_REPOSITORY)
  midp_missing("${BEANGEN_MIDP_REPOSITORY}" missing)
  if(missing)
    set(beangen_midp_why "BEANGEN_MIDP_REPOSITORY has no ${missing}")
  else()
    set(beangen_midp_repository "${BEANGEN_MIDP_REPOSITORY}")
  endif()
else()
  # The folder that Maven put them in, for these parts and arguments.
  set(midp_work "${PROJECT_BINARY_DIR}/phone-parts")
  string(SHA256 midp_key "${midp_parts}|${BEANGEN_MAVEN_ARGS}")
  if(EXISTS "${midp_work}/repository.txt")
    file(STRINGS "${midp_work}/repository.txt" record)
    list(LENGTH record record_length)
    if(record_length EQUAL 2)
      list(GET record 0 key)
      list(GET record 1 folder)
      midp_missing("${folder}" missing)
      if(key STREQUAL midp_key AND NOT missing)
        set(beangen_midp_repository "${folder}")
      endif()
    endif()
  endif()
  find_program(BEANGEN_MVN mvn)
  if(NOT beangen_midp_repository AND NOT BEANGEN_MVN)
    set(beangen_midp_why "no mvn to fetch the phone's parts, and no BEANGEN_MIDP_REPOSITORY")
  elseif(NOT beangen_midp_repository)
    message(STATUS "beangen: Maven fetches the phone's parts of tests/phone/parts.txt")
    file(WRITE "${midp_work}/pom.xml"
         "<project xmlns=\"http://maven.apache.org/POM/4.0.0\">\n"
         "  <modelVersion>4.0.0</modelVersion>\n"
         "  <groupId>org.beangen.tests</groupId>\n"
         "  <artifactId>phone-parts</artifactId>\n"
         "  <version>1</version>\n"
         "  <packaging>pom</packaging>\n"
         "  <dependencies>\n${midp_dependencies}  </dependencies>\n"
         "  <build><pluginManagement><plugins><plugin>"
         "<artifactId>maven-dependency-plugin</artifactId><version>3.8.1</version>"
         "</plugin></plugins></pluginManagement></build>\n"
         "</project>\n")
    separate_arguments(midp_maven_args UNIX_COMMAND "${BEANGEN_MAVEN_ARGS}")
    file(REMOVE "${midp_work}/classpath.txt")
    execute_process(
      COMMAND ${BEANGEN_MVN} ${midp_maven_args} -B -q -f "${midp_work}/pom.xml"
              dependency:build-classpath "-Dmdep.outputFile=${midp_work}/classpath.txt"
      WORKING_DIRECTORY "${midp_work}"
      OUTPUT_FILE "${midp_work}/maven.log" ERROR_FILE "${midp_work}/maven.log"
      RESULT_VARIABLE status)
    set(folder "")
    if(status EQUAL 0 AND EXISTS "${midp_work}/classpath.txt")
      # The repository is what stands before the first part's own path.
      file(READ "${midp_work}/classpath.txt" classpath)
      list(GET midp_paths 0 first)
      string(FIND "${classpath}" "/${first}" at)
      if(at GREATER 0)
        string(SUBSTRING "${classpath}" 0 ${at} folder)
        string(FIND "${folder}" ":" separator REVERSE)
        math(EXPR separator "${separator} + 1")
        string(SUBSTRING "${folder}" ${separator} -1 folder)
        midp_missing("${folder}" missing)
        if(missing)
          set(folder "")
        endif()
      endif()
    endif()
    if(folder)
      set(beangen_midp_repository "${folder}")
      file(WRITE "${midp_work}/repository.txt" "${midp_key}\n${folder}\n")
    else()
      set(beangen_midp_why "Maven could not fetch the phone's parts (${midp_work}/maven.log says why; \
Debian packages none of them); give BEANGEN_MIDP_REPOSITORY, see CONTRIBUTING.md")
    endif()
  endif()
endif()
