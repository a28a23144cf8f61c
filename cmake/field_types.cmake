# The type tokens of the type table, kFieldTypes in src/field_types.h, for
# the texts that configure writes and the tests that read them:
#   BEANGEN_FIELD_TYPES  a list of the tokens, in the table's order
#   BEANGEN_TYPE_LIST    the tokens as a diagnostic lists them: "int, String"
#   field_types.txt      in the build folder, the tokens one a line, which
#                        the test scripts and the plugins' tests read
# Configure runs again when the table changes; a unit test holds what this
# reads to the table.
set(beangen_table ${PROJECT_SOURCE_DIR}/src/field_types.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${beangen_table})
# A row starts as {FieldType::kName, "token", on a line of its own.
file(STRINGS ${beangen_table} beangen_rows REGEX "^ *{FieldType::k[A-Za-z0-9_]+, \"")
set(BEANGEN_FIELD_TYPES)
foreach(row IN LISTS beangen_rows)
  string(REGEX REPLACE "^ *{FieldType::k[A-Za-z0-9_]+, \"([^\"]+)\".*" "\\1" token "${row}")
  list(APPEND BEANGEN_FIELD_TYPES "${token}")
endforeach()
if(NOT BEANGEN_FIELD_TYPES)
  message(FATAL_ERROR "cmake/field_types.cmake: no row of kFieldTypes found in ${beangen_table}")
endif()
list(JOIN BEANGEN_FIELD_TYPES ", " BEANGEN_TYPE_LIST)
list(JOIN BEANGEN_FIELD_TYPES "\n" beangen_lines)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/field_types.txt CONTENT "${beangen_lines}\n" @ONLY)
unset(beangen_lines)
unset(beangen_rows)
