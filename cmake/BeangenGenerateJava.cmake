# beangen_generate_java(<var> DESCRIPTIONS <file>... [OUTPUT_DIRECTORY <dir>]
#                       [PACKAGE <name>] [IMPORTS <name>...])
#
# Adds a rule for each class description that runs beangen::beangen with the
# description on standard input and writes <ClassName>.java, where
# <ClassName> is the description's first token, as javac wants of a public
# class. Sets <var> to the paths of the generated files. Relative description
# paths are taken from the current source directory.
#
# With PACKAGE and IMPORTS the file starts with a header: "package P;", then
# "import I;" for each import in the order given, each on a line of its own,
# then one empty line; beangen's output follows unchanged. The file goes
# under the package's folders in the output directory (default: the current
# binary directory), as javac lays out classes: org/example/Order.java. The
# package and the imports must be Java names (an import may end in .*).
#
# A class is generated again when its description, the header or beangen
# changes. The description is also a dependency of the configure step, so
# that a new class name is seen. When beangen fails, the build stops naming
# the description, with beangen's message, and no <ClassName>.java is left:
# the text goes to a temporary file that is renamed only when beangen
# succeeds. A class that is no longer generated (its description was
# dropped, or names another class now) is removed at the next configure,
# with the class file that add_jar() compiled from it in this folder.

set(_beangen_generate_script "${CMAKE_CURRENT_LIST_DIR}/beangen_generate.cmake")

# Sets <out> to TRUE when <name> is a Java name: dot-separated identifiers,
# the last of them `*` where <wildcard> is TRUE.
function(_beangen_is_java_name out name wildcard)
  set(identifier "[A-Za-z_$][A-Za-z0-9_$]*")
  set(pattern "^${identifier}(\\.${identifier})*$")
  if(wildcard)
    set(pattern "^${identifier}(\\.${identifier})*(\\.\\*)?$")
  endif()
  if(name MATCHES "${pattern}")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# Writes <text> to <file> unless the file holds it already, so that what
# depends on the file is made again only when the text changes.
function(_beangen_write_if_changed file text)
  if(EXISTS "${file}")
    file(READ "${file}" old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE "${file}" "${text}")
endfunction()

function(beangen_generate_java var)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "OUTPUT_DIRECTORY;PACKAGE" "DESCRIPTIONS;IMPORTS")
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

  # The header, and the package's folders. Only Java names pass, so that no
  # setting chooses where a file is written.
  set(header "")
  set(package_dir "")
  if(NOT "${arg_PACKAGE}" STREQUAL "")
    _beangen_is_java_name(ok "${arg_PACKAGE}" FALSE)
    if(NOT ok)
      message(FATAL_ERROR "beangen_generate_java: PACKAGE '${arg_PACKAGE}' is not a Java package name")
    endif()
    string(APPEND header "package ${arg_PACKAGE};\n")
    string(REPLACE "." "/" package_dir "${arg_PACKAGE}/")
  endif()
  foreach(import IN LISTS arg_IMPORTS)
    _beangen_is_java_name(ok "${import}" TRUE)
    if(NOT ok)
      message(FATAL_ERROR "beangen_generate_java: IMPORTS '${import}' is not a Java name")
    endif()
    string(APPEND header "import ${import};\n")
  endforeach()
  if(NOT header STREQUAL "")
    string(APPEND header "\n")
  endif()
  set(state_dir "${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/beangen")
  set(header_file "${state_dir}/${var}.header")
  _beangen_write_if_changed("${header_file}" "${header}")

  # The whitespace that separates tokens: space, tab, line feed, vertical
  # tab, form feed and carriage return.
  string(ASCII 9 10 11 12 13 32 whitespace)

  set(generated)
  set(classes)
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
    set(output "${output_dir}/${package_dir}${class}.java")
    if(output IN_LIST generated)
      message(FATAL_ERROR "beangen_generate_java: two descriptions of the class ${class}")
    endif()
    add_custom_command(
      OUTPUT "${output}"
      COMMAND "${CMAKE_COMMAND}" "-DBEANGEN=$<TARGET_FILE:beangen::beangen>"
              "-DDESCRIPTION=${description}" "-DHEADER=${header_file}" "-DOUTPUT=${output}"
              -P "${_beangen_generate_script}"
      DEPENDS "${description}" "${header_file}" beangen::beangen
              "$<TARGET_FILE:beangen::beangen>" "${_beangen_generate_script}"
      COMMENT "Generating ${package_dir}${class}.java from ${description}"
      VERBATIM)
    list(APPEND generated "${output}")
    list(APPEND classes "${package_dir}${class}")
  endforeach()

  # What the last configure generated and this one does not is stale: its
  # .java, and the .class that add_jar() compiled from it, would otherwise
  # stay in the build and in the jar.
  set(manifest "${state_dir}/${var}.generated")
  if(EXISTS "${manifest}")
    file(STRINGS "${manifest}" previous)
    foreach(entry IN LISTS previous)
      string(REPLACE "|" ";" entry "${entry}")
      list(GET entry 0 old_output)
      list(GET entry 1 old_class)
      if(NOT old_output IN_LIST generated)
        file(GLOB stale_classes "${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/*.dir/${old_class}.class")
        file(REMOVE "${old_output}" ${stale_classes})
      endif()
    endforeach()
  endif()
  set(entries "")
  foreach(output class IN ZIP_LISTS generated classes)
    string(APPEND entries "${output}|${class}\n")
  endforeach()
  _beangen_write_if_changed("${manifest}" "${entries}")

  set(${var} "${generated}" PARENT_SCOPE)
endfunction()
