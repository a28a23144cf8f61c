# Run by cpack once the files to pack are staged: for the RPM, every staged
# file and folder gets the time of SOURCE_DATE_EPOCH (the commit's, see
# cpack_options.cmake), older ones too, which rpmbuild's clamping leaves as
# they are. Two builds of one commit then give the same package, however old
# their build folders.
if(CPACK_GENERATOR STREQUAL "RPM" AND DEFINED ENV{SOURCE_DATE_EPOCH})
  file(GLOB_RECURSE staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
  if(staged)
    execute_process(COMMAND touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" ${staged}
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "cannot set the staged files' times")
    endif()
  endif()
endif()
