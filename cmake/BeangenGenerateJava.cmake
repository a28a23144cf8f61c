# beangen_generate_java(<var> DESCRIPTIONS <file>... [OUTPUT_DIRECTORY <dir>]
#                       [PACKAGE <name>] [IMPORTS <name>...] [ITEM_CONSTRUCTOR])
#
# Generates the Java class of each class description with
# beangen::beangen-build into the output directory, under the package's
# folders, and sets <var> to the paths of the class files. The output
# directory is the call's own, beangen/<var> in the current binary directory
# by default: beangen-build owns the files it wrote in a folder, and removes
# those its descriptions no longer make, so two calls must not share one, and
# a second call given the folder of another stops the configure. Relative
# description paths are taken from the current source directory. beangen-build does all the work: it names each
# class after its description's first token, writes the header ("package
# P;", "import I;" for each import, an empty line) and, with
# ITEM_CONSTRUCTOR, constructors that take the class's TextField and
# StringItem fields; it writes a class only when its bytes change, never
# leaves a part of one, and removes the classes of descriptions that are
# gone. A wrong description stops the build with beangen-build's
# diagnostic, FILE:LINE:COLUMN: error: MESSAGE.
#
# The class names are asked of beangen-build when CMake configures, and each
# description is a dependency of the configure step, so that a renamed class
# is seen. A class that is no longer generated goes at the next build, and
# at the next configure the class file that add_jar() compiled from it goes
# too, from the targets of this folder whose sources named it, and no
# other's.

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

# Sets <out> to <path> with every link resolved, in the part of it that is
# there: a folder not made yet is named by its nearest parent that is.
function(_beangen_real_path out path)
  set(rest "")
  set(there "${path}")
  while(NOT EXISTS "${there}")
    get_filename_component(name "${there}" NAME)
    get_filename_component(parent "${there}" DIRECTORY)
    if(parent STREQUAL there OR parent STREQUAL "")
      break()
    endif()
    set(rest "/${name}${rest}")
    set(there "${parent}")
  endwhile()
  get_filename_component(there "${there}" REALPATH)
  set(${out} "${there}${rest}" PARENT_SCOPE)
endfunction()

function(beangen_generate_java var)
  cmake_parse_arguments(PARSE_ARGV 1 arg "ITEM_CONSTRUCTOR" "OUTPUT_DIRECTORY;PACKAGE"
                        "DESCRIPTIONS;IMPORTS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "beangen_generate_java: unknown arguments: ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_DESCRIPTIONS)
    message(FATAL_ERROR "beangen_generate_java: no DESCRIPTIONS")
  endif()
  if(NOT TARGET beangen::beangen-build)
    message(FATAL_ERROR "beangen_generate_java: no target beangen::beangen-build; "
                        "find_package(beangen) first")
  endif()
  # The program runs when CMake configures: it must be there already.
  get_target_property(program beangen::beangen-build LOCATION)
  if(NOT program OR NOT EXISTS "${program}")
    message(FATAL_ERROR "beangen_generate_java: beangen-build is not built yet (${program})")
  endif()
  # One call per <var> in a folder: its state files and its output folder
  # are named after it.
  get_property(vars DIRECTORY PROPERTY _beangen_generate_java_vars)
  if("${var}" IN_LIST vars)
    message(FATAL_ERROR "beangen_generate_java: ${var} is set by another call in this folder; "
                        "give each call a variable of its own")
  endif()
  set_property(DIRECTORY APPEND PROPERTY _beangen_generate_java_vars "${var}")
  set(output_dir "${CMAKE_CURRENT_BINARY_DIR}/beangen/${var}")
  if(arg_OUTPUT_DIRECTORY)
    if(arg_OUTPUT_DIRECTORY MATCHES ";")
      message(FATAL_ERROR "beangen_generate_java: OUTPUT_DIRECTORY holds a ';', which the "
                          "build tools take for a list; give a folder without one")
    endif()
    get_filename_component(output_dir "${arg_OUTPUT_DIRECTORY}" ABSOLUTE
                           BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  endif()
  # Each call's folder its own, in the whole project, by the folder it is,
  # whatever links lead there: two calls in one folder would remove each
  # other's classes at every build.
  _beangen_real_path(real_output_dir "${output_dir}")
  get_property(output_dirs GLOBAL PROPERTY _beangen_generate_java_output_dirs)
  if("${real_output_dir}" IN_LIST output_dirs)
    message(FATAL_ERROR "beangen_generate_java: OUTPUT_DIRECTORY ${output_dir} is another "
                        "call's; give each call a folder of its own")
  endif()
  set_property(GLOBAL APPEND PROPERTY _beangen_generate_java_output_dirs "${real_output_dir}")

  # The arguments as a list: each one passes to beangen-build as it is, a
  # ';' in it too, kept as "\;" by every list operation.
  set(arguments -d "${output_dir}")
  if(NOT "${arg_PACKAGE}" STREQUAL "")
    list(APPEND arguments --package "${arg_PACKAGE}")
  endif()
  foreach(import IN LISTS arg_IMPORTS)
    list(APPEND arguments --import "${import}")
  endforeach()
  if(arg_ITEM_CONSTRUCTOR)
    list(APPEND arguments --item-constructor)
  endif()
  list(APPEND arguments --)
  # Each description depends by its path, or where that holds a ';', which
  # a Makefile cannot name, by a link to it in the state folder.
  set(state_dir "${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/beangen")
  set(depends)
  set(index 0)
  foreach(description IN LISTS arg_DESCRIPTIONS)
    get_filename_component(description "${description}" ABSOLUTE
                           BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    set(depend "${description}")
    if(description MATCHES ";")
      set(depend "${state_dir}/${var}.descriptions/${index}.txt")
      get_filename_component(depend_dir "${depend}" DIRECTORY)
      file(MAKE_DIRECTORY "${depend_dir}")
      file(REMOVE "${depend}")
      file(CREATE_LINK "${description}" "${depend}" RESULT linked SYMBOLIC)
      if(NOT linked STREQUAL "0")
        message(FATAL_ERROR "beangen_generate_java: ${description} holds a ';', which a "
                            "build tool takes for a list, and no link without one can be "
                            "made to it (${linked}); rename it")
      endif()
    endif()
    math(EXPR index "${index} + 1")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${depend}")
    list(APPEND depends "${depend}")
    string(REPLACE ";" "\\;" description "${description}")
    list(APPEND arguments "${description}")
  endforeach()

  execute_process(
    COMMAND "${program}" --list ${arguments}
    OUTPUT_VARIABLE listed
    ERROR_VARIABLE diagnostics
    RESULT_VARIABLE status)
  if(NOT status STREQUAL "0")
    # NOTICE prints the diagnostics as they are; FATAL_ERROR would reflow them.
    message(NOTICE "${diagnostics}")
    message(FATAL_ERROR "beangen_generate_java: beangen-build cannot name the classes (exit status ${status})")
  endif()
  string(REPLACE "\r" "" listed "${listed}")
  string(REGEX REPLACE "\n$" "" listed "${listed}")
  string(REPLACE "\n" ";" classes "${listed}")
  set(generated)
  foreach(class IN LISTS classes)
    list(APPEND generated "${output_dir}/${class}")
  endforeach()

  # The command runs again when a description, the program or any argument
  # changes. beangen-build then writes only the classes whose bytes change;
  # the others are touched, as the build tool judges by time.
  set(settings "${state_dir}/${var}.arguments")
  string(REPLACE ";" "\n" settings_text "${arguments}")
  _beangen_write_if_changed("${settings}" "${settings_text}\n")
  add_custom_command(
    OUTPUT ${generated}
    COMMAND beangen::beangen-build ${arguments}
    COMMAND "${CMAKE_COMMAND}" -E touch_nocreate ${generated}
    DEPENDS ${depends} "${settings}" beangen::beangen-build
    COMMENT "Generating Java classes with beangen-build into ${output_dir}"
    VERBATIM)

  # A class that the last configure generated and this one does not: the
  # .class that add_jar() compiled from it would stay in the jar. Only the
  # targets whose list of sources (UseJava's java_sources) named its file
  # compiled it.
  set(names "${state_dir}/${var}.classes")
  if(EXISTS "${names}")
    file(STRINGS "${names}" previous)
    set(gone)
    foreach(old IN LISTS previous)
      if(NOT old IN_LIST classes AND old MATCHES "^[A-Za-z0-9_$/]+\\.java$")
        list(APPEND gone "${old}")
      endif()
    endforeach()
    if(gone)
      file(GLOB source_lists LIST_DIRECTORIES false
           "${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/*.dir/java_sources")
      foreach(source_list IN LISTS source_lists)
        file(STRINGS "${source_list}" compiled)
        get_filename_component(classes_dir "${source_list}" DIRECTORY)
        foreach(old IN LISTS gone)
          if("\"${output_dir}/${old}\"" IN_LIST compiled OR "${output_dir}/${old}" IN_LIST compiled)
            string(REGEX REPLACE "\\.java$" ".class" old_class "${old}")
            file(REMOVE "${classes_dir}/${old_class}")
          endif()
        endforeach()
      endforeach()
    endif()
  endif()
  _beangen_write_if_changed("${names}" "${listed}\n")

  set(${var} "${generated}" PARENT_SCOPE)
endfunction()
