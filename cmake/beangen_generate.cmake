# Runs beangen with a description on standard input and writes the class to
# a file, after the header that HEADER holds, or leaves no file at all: the
# text goes to OUTPUT.part, and the header and it to OUTPUT only when beangen
# succeeds.
#   cmake -DBEANGEN=PROGRAM -DDESCRIPTION=FILE -DHEADER=FILE -DOUTPUT=FILE -P beangen_generate.cmake
foreach(variable BEANGEN DESCRIPTION HEADER OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "beangen_generate.cmake: -D${variable}=... is missing")
  endif()
endforeach()

get_filename_component(output_dir "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${output_dir}")
set(part "${OUTPUT}.part")
execute_process(
  COMMAND "${BEANGEN}"
  INPUT_FILE "${DESCRIPTION}"
  OUTPUT_FILE "${part}"
  ERROR_VARIABLE errors
  RESULT_VARIABLE status)
if(status STREQUAL "0")
  # cmake -E cat copies bytes as they are, whatever the class holds.
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E cat "${HEADER}" "${part}"
    OUTPUT_FILE "${OUTPUT}.tmp"
    RESULT_VARIABLE cat_status)
  file(REMOVE "${part}")
  if(NOT cat_status STREQUAL "0")
    file(REMOVE "${OUTPUT}.tmp" "${OUTPUT}")
    message(FATAL_ERROR "beangen_generate.cmake: cannot write ${OUTPUT}")
  endif()
  file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
else()
  # beangen prints its usage errors on standard output, its other faults on
  # standard error: show both. A class from an earlier, good description
  # goes too, so that nothing stale is compiled.
  set(said "")
  if(EXISTS "${part}")
    file(READ "${part}" said)
  endif()
  file(REMOVE "${part}" "${OUTPUT}")
  # NOTICE prints the text as beangen wrote it; FATAL_ERROR would reflow it.
  message(NOTICE "beangen failed on ${DESCRIPTION}:\n${said}${errors}")
  message(FATAL_ERROR "beangen failed on ${DESCRIPTION}, exit status ${status}")
endif()
