# beangen_generate_java(<var> DESCRIPTIONS <file>... [OUTPUT_DIRECTORY <dir>])
#
# Adds a rule for each class description that runs beangen::beangen with the
# description on standard input and writes <ClassName>.java into the output
# directory (default: the current binary directory), where <ClassName> is the
# description's first token, as javac wants of a public class. Sets <var> to
# the paths of the generated files. Relative description paths are taken
# from the current source directory.
#
# A class is generated again when its description or beangen changes. The
# description is also a dependency of the configure step, so that a new
# class name is seen. When beangen fails, the build stops with its message
# and no <ClassName>.java is left: the text goes to a temporary file that is
# renamed only when beangen succeeds.

set(_beangen_generate_script "${CMAKE_CURRENT_LIST_DIR}/beangen_generate.cmake")

function(beangen_generate_java var)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "OUTPUT_DIRECTORY" "DESCRIPTIONS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "beangen_generate_java: unknown arguments: ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_DESCRIPTIONS)
    message(FATAL_ERROR "beangen_generate_java: no DESCRIPTIONS")
  endif()
  if(NOT TARGET beangen::beangen)
    message(FATAL_ERROR "beangen_generate_java: no target beangen::beangen; find_package(beangen) first")
  endif()
  set(output_dir "${CMAKE_CURRENT_BINARY_DIR}")
  if(arg_OUTPUT_DIRECTORY)
    get_filename_component(output_dir "${arg_OUTPUT_DIRECTORY}" ABSOLUTE
                           BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  endif()
  # The whitespace that separates tokens: space, tab, line feed, vertical
  # tab, form feed and carriage return.
  string(ASCII 9 10 11 12 13 32 whitespace)

  set(generated)
  foreach(description IN LISTS arg_DESCRIPTIONS)
    get_filename_component(description "${description}" ABSOLUTE
                           BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    if(NOT EXISTS "${description}")
      message(FATAL_ERROR "beangen_generate_java: no such description: ${description}")
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${description}")
    file(READ "${description}" text)
    string(REGEX MATCH "[^${whitespace}]+" class "${text}")
    # The name becomes a file name: only a plain Java identifier will do.
    if(NOT class MATCHES "^[A-Za-z_$][A-Za-z0-9_$]*$")
      message(FATAL_ERROR "beangen_generate_java: ${description} describes the class "
                          "'${class}', which is not a Java identifier")
    endif()
    set(output "${output_dir}/${class}.java")
    if(output IN_LIST generated)
      message(FATAL_ERROR "beangen_generate_java: two descriptions of the class ${class}")
    endif()
    add_custom_command(
      OUTPUT "${output}"
      COMMAND "${CMAKE_COMMAND}" "-DBEANGEN=$<TARGET_FILE:beangen::beangen>"
              "-DDESCRIPTION=${description}" "-DOUTPUT=${output}"
              -P "${_beangen_generate_script}"
      DEPENDS "${description}" beangen::beangen "$<TARGET_FILE:beangen::beangen>"
              "${_beangen_generate_script}"
      COMMENT "Generating ${class}.java from ${description}"
      VERBATIM)
    list(APPEND generated "${output}")
  endforeach()
  set(${var} "${generated}" PARENT_SCOPE)
endfunction()
