# Strips a program as cpack strips the packages' programs, so that both give
# the same bytes: with the commit's time as SOURCE_DATE_EPOCH (unless it is
# set), which a Windows program's header takes as its time stamp.
# IDENTITY, where given, is macho_identity.py, which then gives a macOS
# program an identity derived from its content, with Python.
#   cmake -DSOURCE_DIR=DIR -DSTRIP=STRIP -DINPUT=FILE -DOUTPUT=FILE [-DIDENTITY=COMMAND]
#         -P strip_program.cmake
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND git log -1 --format=%ct WORKING_DIRECTORY "${SOURCE_DIR}"
                  OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(commit_time MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} "${commit_time}")
  endif()
endif()
get_filename_component(folder "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
execute_process(COMMAND "${STRIP}" -o "${OUTPUT}" "${INPUT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${STRIP} failed on ${INPUT}")
endif()
if(IDENTITY)
  find_program(python NAMES python3 python REQUIRED)
  execute_process(COMMAND "${python}" "${IDENTITY}" "${OUTPUT}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    file(REMOVE "${OUTPUT}")
    message(FATAL_ERROR "${IDENTITY} failed on ${OUTPUT}")
  endif()
endif()
