# Runs beangen with a description on standard input and writes the class to
# a file, or leaves no file at all: the text goes to OUTPUT.part, renamed to
# OUTPUT only when beangen succeeds.
#   cmake -DBEANGEN=PROGRAM -DDESCRIPTION=FILE -DOUTPUT=FILE -P beangen_generate.cmake
foreach(variable BEANGEN DESCRIPTION OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "beangen_generate.cmake: -D${variable}=... is missing")
  endif()
endforeach()

set(part "${OUTPUT}.part")
execute_process(
  COMMAND "${BEANGEN}"
  INPUT_FILE "${DESCRIPTION}"
  OUTPUT_FILE "${part}"
  ERROR_VARIABLE errors
  RESULT_VARIABLE status)
if(status STREQUAL "0")
  file(RENAME "${part}" "${OUTPUT}")
else()
  # beangen prints its usage errors on standard output, its other faults on
  # standard error: show both. A class from an earlier, good description
  # goes too, so that nothing stale is compiled.
  if(EXISTS "${part}")
    file(READ "${part}" said)
  endif()
  file(REMOVE "${part}" "${OUTPUT}")
  message(NOTICE "${said}${errors}")  # as beangen wrote it
  message(FATAL_ERROR "beangen failed on ${DESCRIPTION}, exit status ${status}")
endif()
