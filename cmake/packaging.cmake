# What `cmake --install` puts in place, and the packages that cpack (or the
# `package` target) writes into the build folder: on Linux a Debian package
# and a tarball, from a Windows build a zip.

# Folders made by an install are 0755 whatever the umask, as packages want.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The manual, with the version of this build.
configure_file(${PROJECT_SOURCE_DIR}/man/beangen.1.in ${PROJECT_BINARY_DIR}/beangen.1 @ONLY)

if(WIN32)
  # The zip, and an install, hold one flat folder: the program, the README,
  # the license and the manual as plain text (Windows has no man).
  install(TARGETS beangen EXPORT beangenTargets RUNTIME DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)
  find_program(BEANGEN_GROFF groff)
  if(BEANGEN_GROFF)
    add_custom_command(
      OUTPUT ${PROJECT_BINARY_DIR}/beangen.txt
      COMMAND ${BEANGEN_GROFF} -man -Tascii -P-c -P-b -P-u ${PROJECT_BINARY_DIR}/beangen.1
              > ${PROJECT_BINARY_DIR}/beangen.txt
      DEPENDS ${PROJECT_BINARY_DIR}/beangen.1
      COMMENT "Rendering the manual as plain text")
    add_custom_target(beangen_manual_text ALL DEPENDS ${PROJECT_BINARY_DIR}/beangen.txt)
    install(FILES ${PROJECT_BINARY_DIR}/beangen.txt DESTINATION .)
  else()
    message(STATUS "groff not found: the zip will not hold beangen.txt")
  endif()
else()
  install(TARGETS beangen EXPORT beangenTargets RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The manual and the Debian changelog compressed as Debian wants them:
  # gzip -9n, with no name or time inside.
  find_program(BEANGEN_GZIP gzip REQUIRED)
  set(gzipped)
  foreach(pair "beangen.1|${PROJECT_BINARY_DIR}/beangen.1"
               "changelog.Debian|${PROJECT_SOURCE_DIR}/packaging/changelog")
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 name)
    list(GET pair 1 source)
    add_custom_command(
      OUTPUT ${PROJECT_BINARY_DIR}/${name}.gz
      COMMAND ${BEANGEN_GZIP} -9n -c ${source} > ${PROJECT_BINARY_DIR}/${name}.gz
      DEPENDS ${source})
    list(APPEND gzipped ${PROJECT_BINARY_DIR}/${name}.gz)
  endforeach()
  add_custom_target(beangen_gzipped_docs ALL DEPENDS ${gzipped})
  install(FILES ${PROJECT_BINARY_DIR}/beangen.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # Only the Debian package holds these (see cpack_options.cmake.in).
  install(FILES ${PROJECT_BINARY_DIR}/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DOCDIR}
          COMPONENT debian EXCLUDE_FROM_ALL)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME beangen
          COMPONENT debian EXCLUDE_FROM_ALL)
  # The compiler's signature in the binary, which strip leaves, is no use.
  if(CMAKE_OBJCOPY AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    add_custom_command(TARGET beangen POST_BUILD
                       COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment $<TARGET_FILE:beangen>)
  endif()
endif()

# A CMake package, so that a project's build finds beangen and generates
# its classes with beangen_generate_java(); found where it is installed, or
# in this build folder (beangen_DIR=build).
include(CMakePackageConfigHelpers)
set(BEANGEN_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/beangen)
install(EXPORT beangenTargets NAMESPACE beangen:: DESTINATION ${BEANGEN_CMAKE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/beangenConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/install/beangenConfig.cmake
                              INSTALL_DESTINATION ${BEANGEN_CMAKE_DIR})
# beangen runs on the build machine: a project of any word size may use it.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/beangenConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion ARCH_INDEPENDENT)
install(FILES ${PROJECT_BINARY_DIR}/install/beangenConfig.cmake
              ${PROJECT_BINARY_DIR}/beangenConfigVersion.cmake
              ${PROJECT_SOURCE_DIR}/cmake/BeangenGenerateJava.cmake
              ${PROJECT_SOURCE_DIR}/cmake/beangen_generate.cmake
        DESTINATION ${BEANGEN_CMAKE_DIR})
export(EXPORT beangenTargets NAMESPACE beangen:: FILE ${PROJECT_BINARY_DIR}/beangenTargets.cmake)
file(WRITE ${PROJECT_BINARY_DIR}/beangenConfig.cmake
     "# beangen's CMake package, in its build folder.\n"
     "include(\"\${CMAKE_CURRENT_LIST_DIR}/beangenTargets.cmake\")\n"
     "include(\"${PROJECT_SOURCE_DIR}/cmake/BeangenGenerateJava.cmake\")\n")

set(CPACK_PACKAGE_NAME beangen)
set(CPACK_PACKAGE_VENDOR "the beangen authors")
set(CPACK_PACKAGE_CONTACT "The beangen authors <beangen@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "generator of Java bean classes from class descriptions")
set(CPACK_PACKAGE_DESCRIPTION
    "beangen reads a class description on standard input, a class name and
then pairs of a field type and a field name, and prints a Java class with a
private field, a setter and a getter for each pair. The field types are int,
String, and the MIDP user-interface items TextField and StringItem, whose
accessors take and return a String. It is meant for consoles, pipelines and
build scripts, and for Java ME projects in particular.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(CPACK_SYSTEM_NAME win64)
  else()
    set(CPACK_SYSTEM_NAME win32)
  endif()
else()
  set(CPACK_GENERATOR DEB TGZ)
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

configure_file(${PROJECT_SOURCE_DIR}/cmake/cpack_options.cmake.in
               ${PROJECT_BINARY_DIR}/cpack_options.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/cpack_options.cmake)

include(CPack)
