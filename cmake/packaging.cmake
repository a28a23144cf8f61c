# What `cmake --install` puts in place, and the packages that cpack (or the
# `package` target) writes into the build folder: on Linux a Debian package
# and a tarball, from a Windows build a zip.

# Folders made by an install are 0755 whatever the umask, as packages want.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The manuals, with the version of this build.
set(beangen_manuals beangen beangen-build)
foreach(manual IN LISTS beangen_manuals)
  configure_file(${PROJECT_SOURCE_DIR}/man/${manual}.1.in ${PROJECT_BINARY_DIR}/${manual}.1 @ONLY)
endforeach()

if(WIN32)
  # The zip, and an install, hold one flat folder: the programs, the README,
  # the license and the manuals as plain text (Windows has no man).
  install(TARGETS beangen beangen-build EXPORT beangenTargets RUNTIME DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
                ${PROJECT_SOURCE_DIR}/CHANGELOG.md DESTINATION .)
  find_program(BEANGEN_GROFF groff)
  if(BEANGEN_GROFF)
    set(texts)
    foreach(manual IN LISTS beangen_manuals)
      add_custom_command(
        OUTPUT ${PROJECT_BINARY_DIR}/${manual}.txt
        COMMAND ${BEANGEN_GROFF} -man -Tascii -P-c -P-b -P-u ${PROJECT_BINARY_DIR}/${manual}.1
                > ${PROJECT_BINARY_DIR}/${manual}.txt
        DEPENDS ${PROJECT_BINARY_DIR}/${manual}.1
        COMMENT "Rendering the manual of ${manual} as plain text")
      list(APPEND texts ${PROJECT_BINARY_DIR}/${manual}.txt)
    endforeach()
    add_custom_target(beangen_manual_text ALL DEPENDS ${texts})
    install(FILES ${texts} DESTINATION .)
  else()
    message(STATUS "groff not found: the zip will not hold the manuals as text")
  endif()
else()
  install(TARGETS beangen beangen-build EXPORT beangenTargets RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The manuals and the Debian changelog compressed as Debian wants them:
  # gzip -9n, with no name or time inside.
  find_program(BEANGEN_GZIP gzip REQUIRED)
  set(gzipped)
  foreach(pair "beangen.1|${PROJECT_BINARY_DIR}/beangen.1"
               "beangen-build.1|${PROJECT_BINARY_DIR}/beangen-build.1"
               "changelog.Debian|${PROJECT_SOURCE_DIR}/packaging/changelog"
               "changelog|${PROJECT_SOURCE_DIR}/CHANGELOG.md")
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
  install(FILES ${PROJECT_BINARY_DIR}/beangen.1.gz ${PROJECT_BINARY_DIR}/beangen-build.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # The changelog as it is; the Debian package holds it as its policy names
  # it, changelog.gz (see cpack_options.cmake.in).
  install(FILES ${PROJECT_SOURCE_DIR}/CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DOCDIR}
          COMPONENT changelog)
  # Completion of beangen-build's options and files, where each shell looks
  # for a package's.
  set(completions ${PROJECT_SOURCE_DIR}/packaging/completions)
  install(FILES ${completions}/beangen-build.bash RENAME beangen-build
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
  install(FILES ${completions}/_beangen-build DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/site-functions)
  install(FILES ${completions}/beangen-build.fish
          DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
  # Only the Debian package holds these (see cpack_options.cmake.in).
  install(FILES ${PROJECT_BINARY_DIR}/changelog.Debian.gz ${PROJECT_BINARY_DIR}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME beangen
          COMPONENT debian EXCLUDE_FROM_ALL)
  # The compiler's signature in the binaries, which strip leaves, is no use.
  if(CMAKE_OBJCOPY AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    foreach(program beangen beangen-build)
      add_custom_command(TARGET ${program} POST_BUILD
                         COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment $<TARGET_FILE:${program}>)
    endforeach()
  endif()
endif()

# A CMake package, so that a project's build finds beangen and generates
# its classes with beangen_generate_java(); found where it is installed, or
# in this build folder (beangen_DIR=build).
include(CMakePackageConfigHelpers)
# The package is the same for every processor: it goes with the shared data.
set(BEANGEN_CMAKE_DIR ${CMAKE_INSTALL_DATADIR}/cmake/beangen)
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
        DESTINATION ${BEANGEN_CMAKE_DIR})
export(EXPORT beangenTargets NAMESPACE beangen:: FILE ${PROJECT_BINARY_DIR}/beangenTargets.cmake)
file(WRITE ${PROJECT_BINARY_DIR}/beangenConfig.cmake
     "# beangen's CMake package, in its build folder.\n"
     "include(\"\${CMAKE_CURRENT_LIST_DIR}/beangenTargets.cmake\")\n"
     "include(\"${PROJECT_SOURCE_DIR}/cmake/BeangenGenerateJava.cmake\")\n")

# beangen-build as the packages hold it, stripped: the program the plugins'
# runner carries for this build's platform, the same bytes.
if(CMAKE_STRIP)
  add_custom_command(
    OUTPUT ${PROJECT_BINARY_DIR}/stripped/beangen-build${CMAKE_EXECUTABLE_SUFFIX}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DSTRIP=${CMAKE_STRIP}
            -DINPUT=$<TARGET_FILE:beangen-build>
            -DOUTPUT=${PROJECT_BINARY_DIR}/stripped/beangen-build${CMAKE_EXECUTABLE_SUFFIX}
            "-DIDENTITY=${BEANGEN_MACHO_IDENTITY}"
            -P ${PROJECT_SOURCE_DIR}/cmake/strip_program.cmake
    DEPENDS beangen-build ${PROJECT_SOURCE_DIR}/cmake/strip_program.cmake
            ${PROJECT_SOURCE_DIR}/cmake/macho_identity.py
    COMMENT "Stripping beangen-build as the packages hold it")
else()
  add_custom_command(
    OUTPUT ${PROJECT_BINARY_DIR}/stripped/beangen-build${CMAKE_EXECUTABLE_SUFFIX}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:beangen-build>
            ${PROJECT_BINARY_DIR}/stripped/beangen-build${CMAKE_EXECUTABLE_SUFFIX}
    DEPENDS beangen-build)
endif()
add_custom_target(beangen_build_stripped
                  DEPENDS ${PROJECT_BINARY_DIR}/stripped/beangen-build${CMAKE_EXECUTABLE_SUFFIX})

# The platform of this build, as the runner names the programs it carries.
set(beangen_platform "")
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  set(beangen_processor x86_64)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64|ARM64)$")
  set(beangen_processor aarch64)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^arm")
  set(beangen_processor armhf)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i[3-6]86|x86)$")
  set(beangen_processor i686)
endif()
if(beangen_processor AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(beangen_platform linux-${beangen_processor})
elseif(beangen_processor AND WIN32)
  set(beangen_platform windows-${beangen_processor})
endif()

# The Maven repository of beangen's runner and plugins, which every package
# holds as share/beangen/maven-repo, so that a project's build takes them
# from there with no network. Built with mvn and gradle when cpack packs
# (or by the target maven_repository); BEANGEN_MAVEN_ARGS and
# BEANGEN_GRADLE_ARGS are what those need on this machine, such as
# "-o -s /etc/maven/settings-debian.xml" for Debian's packaged artifacts.
# AUTO builds it where mvn and gradle are found and can build it, and else
# packs without it, saying so in one line; ON requires it.
set(BEANGEN_MAVEN_REPOSITORY AUTO CACHE STRING
    "Put the plugins' Maven repository in the packages: AUTO (where mvn and gradle build it), ON or OFF")
set_property(CACHE BEANGEN_MAVEN_REPOSITORY PROPERTY STRINGS AUTO ON OFF)
set(BEANGEN_MAVEN_ARGS "" CACHE STRING "Arguments of mvn to build the Maven plugin with")
set(BEANGEN_GRADLE_ARGS "" CACHE STRING "Arguments of gradle to build the Gradle plugin with")
set(BEANGEN_MORE_MAVENS "" CACHE STRING
    "More mvn programs, a list, that plugin_tests runs the runner's and Maven plugin's tests with")
set(BEANGEN_MAVEN_REPOSITORY_DIR "" CACHE PATH
    "A repository of the plugins built before, to pack as it is instead of building one")
set(beangen_own_program "")
if(beangen_platform)
  set(beangen_own_program "${beangen_platform}=${PROJECT_BINARY_DIR}/stripped/beangen-build${CMAKE_EXECUTABLE_SUFFIX}")
endif()
set(BEANGEN_PLUGIN_PROGRAMS "${beangen_own_program}" CACHE STRING
    "The programs the plugins' runner carries, as a list of PLATFORM=PATH (default: this build's)")
set(beangen_repository "${PROJECT_BINARY_DIR}/maven-repo")
set(beangen_repository_state none)
set(beangen_repository_why "BEANGEN_MAVEN_REPOSITORY is OFF")
if(BEANGEN_MAVEN_REPOSITORY_DIR)
  set(beangen_repository "${BEANGEN_MAVEN_REPOSITORY_DIR}")
  set(beangen_repository_state given)
elseif(BEANGEN_MAVEN_REPOSITORY)
  find_program(BEANGEN_MVN mvn)
  find_program(BEANGEN_GRADLE gradle)
  if(BEANGEN_MVN AND BEANGEN_GRADLE)
    set(beangen_repository_state built)
  elseif(BEANGEN_MAVEN_REPOSITORY STREQUAL "ON")
    message(FATAL_ERROR "BEANGEN_MAVEN_REPOSITORY is ON, but mvn or gradle is not found")
  else()
    set(beangen_repository_why "no mvn or gradle")
    message(STATUS "beangen: no mvn or gradle found: the packages will leave out share/beangen/maven-repo")
  endif()
endif()
if(beangen_repository_state STREQUAL "built")
  separate_arguments(maven_args UNIX_COMMAND "${BEANGEN_MAVEN_ARGS}")
  separate_arguments(gradle_args UNIX_COMMAND "${BEANGEN_GRADLE_ARGS}")
  find_program(BEANGEN_KOTLINC kotlinc)
  get_filename_component(gradle_lib "${BEANGEN_GRADLE}" REALPATH)
  get_filename_component(gradle_lib "${gradle_lib}" DIRECTORY)
  get_filename_component(gradle_lib "${gradle_lib}/../lib" ABSOLUTE)
  set(plugin_settings
      "set(SOURCE_DIR [==[${PROJECT_SOURCE_DIR}]==])\n"
      "set(WORK_DIR [==[${PROJECT_BINARY_DIR}/plugins]==])\n"
      "set(OUTPUT [==[${beangen_repository}]==])\n"
      "set(VERSION ${PROJECT_VERSION})\n"
      "set(RELEASE_DATE ${BEANGEN_RELEASE_DATE})\n"
      "set(MVN [==[${BEANGEN_MVN}]==])\n"
      "set(GRADLE [==[${BEANGEN_GRADLE}]==])\n"
      "set(MAVEN_ARGS [==[${maven_args}]==])\n"
      "set(GRADLE_ARGS [==[${gradle_args}]==])\n"
      "set(PROGRAMS [==[${BEANGEN_PLUGIN_PROGRAMS}]==])\n"
      "set(KOTLINC [==[${BEANGEN_KOTLINC}]==])\n"
      "set(GRADLE_LIB [==[${gradle_lib}]==])\n"
      "set(FIELD_TYPES [==[${PROJECT_BINARY_DIR}/field_types.txt]==])\n")
  # Written only where they change, so that a new configure does not build
  # the repository again.
  set(settings "${PROJECT_BINARY_DIR}/maven_repository_settings.cmake")
  file(WRITE "${settings}.new" ${plugin_settings})
  configure_file("${settings}.new" "${settings}" COPYONLY)
  file(WRITE "${PROJECT_BINARY_DIR}/plugin_tests_settings.cmake" ${plugin_settings}
       "set(WORK_DIR [==[${PROJECT_BINARY_DIR}/plugin-tests]==])\n"
       "set(MORE_MAVENS [==[${BEANGEN_MORE_MAVENS}]==])\n"
       "set(MIDP_REPOSITORY [==[${beangen_midp_repository}]==])\n"
       "set(TESTS ON)\nset(EXECUTABLE \"\")\n")
  file(GLOB_RECURSE plugin_sources CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/plugin-runner/src/main/*
       ${PROJECT_SOURCE_DIR}/maven-plugin/src/main/*
       ${PROJECT_SOURCE_DIR}/gradle-plugin/src/main/*)
  set(program_files)
  foreach(entry IN LISTS BEANGEN_PLUGIN_PROGRAMS)
    string(REGEX REPLACE "^[^=]*=" "" program_file "${entry}")
    list(APPEND program_files "${program_file}")
  endforeach()
  add_custom_command(
    OUTPUT ${PROJECT_BINARY_DIR}/maven-repo.stamp
    COMMAND ${CMAKE_COMMAND} -DSETTINGS=${settings} -P ${PROJECT_SOURCE_DIR}/cmake/build_maven_repository.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${PROJECT_BINARY_DIR}/maven-repo.stamp
    DEPENDS ${plugin_sources} ${settings} ${program_files} beangen_build_stripped
            ${PROJECT_SOURCE_DIR}/plugin-runner/pom.xml.in ${PROJECT_SOURCE_DIR}/maven-plugin/pom.xml.in
            ${PROJECT_SOURCE_DIR}/gradle-plugin/build.gradle ${PROJECT_SOURCE_DIR}/gradle-plugin/settings.gradle
            ${PROJECT_SOURCE_DIR}/packaging/beangen-gradle-plugin.pom.in
            ${PROJECT_SOURCE_DIR}/packaging/org.beangen.gradle.plugin.pom.in
            ${PROJECT_SOURCE_DIR}/cmake/build_maven_repository.cmake
            ${PROJECT_SOURCE_DIR}/tests/protocol/golden.txt
            ${PROJECT_SOURCE_DIR}/tests/protocol/descriptions.txt
            ${PROJECT_SOURCE_DIR}/tests/protocol/trust.txt
            ${PROJECT_BINARY_DIR}/field_types.txt
    COMMENT "Building beangen's runner and plugins into ${beangen_repository}"
    VERBATIM)
  add_custom_target(maven_repository DEPENDS ${PROJECT_BINARY_DIR}/maven-repo.stamp)
  # The runner's and plugins' own tests: unit tests, Maven's integration
  # tests, Gradle TestKit, the Gradle API guard and the Kotlin check.
  add_custom_target(plugin_tests
    COMMAND ${CMAKE_COMMAND} -DSETTINGS=${PROJECT_BINARY_DIR}/plugin_tests_settings.cmake
            -P ${PROJECT_SOURCE_DIR}/cmake/build_maven_repository.cmake
    DEPENDS beangen_build_stripped
    COMMENT "Testing beangen's runner and plugins"
    VERBATIM)
endif()
# What Maven Central's Publisher Portal and the Gradle Plugin Portal take,
# signed with the publisher's key: the values only the publisher has are
# given in the environment when it runs (cmake/publication.cmake says
# which); it publishes nothing.
if(NOT beangen_repository_state STREQUAL "none")
  set(publication_needs "")
  if(beangen_repository_state STREQUAL "built")
    set(publication_needs maven_repository)
  endif()
  add_custom_target(publication
    COMMAND ${CMAKE_COMMAND} -DREPOSITORY=${beangen_repository}
            -DOUTPUT=${PROJECT_BINARY_DIR}/publication -DVERSION=${PROJECT_VERSION}
            -P ${PROJECT_SOURCE_DIR}/cmake/publication.cmake
    COMMENT "Making what Maven Central and the Gradle Plugin Portal take, signed"
    VERBATIM)
  if(publication_needs)
    add_dependencies(publication ${publication_needs})
  endif()
endif()
# cmake --install takes the repository where it is built or given.
install(DIRECTORY ${beangen_repository}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/beangen/maven-repo
        OPTIONAL)
configure_file(${PROJECT_SOURCE_DIR}/cmake/cpack_maven_repository.cmake.in
               ${PROJECT_BINARY_DIR}/cpack_maven_repository.cmake @ONLY)

set(CPACK_PACKAGE_NAME beangen)
set(CPACK_PACKAGE_VENDOR "the beangen authors")
set(CPACK_PACKAGE_CONTACT "The beangen authors <beangen@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "generator of Java bean classes from class descriptions")
set(CPACK_PACKAGE_DESCRIPTION
    "beangen reads a class description on standard input, a class name and
then pairs of a field type and a field name, and prints a Java class with a
private field, a setter and a getter for each pair. The field types, Java's
own and the MIDP user-interface items (whose accessors take and return a
String), are:
${BEANGEN_TYPE_LIST}.
It is meant for consoles, pipelines and build scripts, and for Java ME
projects in particular. beangen-build writes the classes of a project's
descriptions into a build's output folder, with a package and imports, and
keeps them up to date.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)
# The processor, as the archives' names and each package format spell it.
set(beangen_processor ${CMAKE_SYSTEM_PROCESSOR})
if(beangen_processor MATCHES "^(x86_64|AMD64|amd64)$")
  set(beangen_archive_arch x86_64)
  set(beangen_deb_arch amd64)
elseif(beangen_processor MATCHES "^(aarch64|arm64|ARM64)$")
  set(beangen_archive_arch aarch64)
  set(beangen_deb_arch arm64)
elseif(beangen_processor MATCHES "^arm")
  set(beangen_archive_arch armhf)
  set(beangen_deb_arch armhf)
elseif(beangen_processor MATCHES "^i[3-6]86$")
  set(beangen_archive_arch i686)
  set(beangen_deb_arch i386)
else()
  set(beangen_archive_arch ${beangen_processor})
  set(beangen_deb_arch ${beangen_processor})
endif()

# BEANGEN_RPM adds an RPM to a Linux build's packages.
option(BEANGEN_RPM "Make an RPM too, beside the .deb and the tarball" OFF)
if(WIN32)
  set(beangen_default_generators ZIP)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(CPACK_SYSTEM_NAME win64)
  else()
    set(CPACK_SYSTEM_NAME win32)
  endif()
else()
  # beangen-1.0.0-linux-x86_64.tar.gz: the builds for each processor side by
  # side.
  set(beangen_default_generators DEB TGZ)
  if(BEANGEN_RPM)
    list(APPEND beangen_default_generators RPM)
  endif()
  set(CPACK_SYSTEM_NAME linux-${beangen_archive_arch})
endif()
# -DCPACK_GENERATOR=RPM (or any other list) chooses for this configure
# alone: left in the cache, it would choose for every later one, and
# `package` would make the RPM alone from then on. `cpack -G` chooses too.
if(DEFINED CACHE{CPACK_GENERATOR})
  set(beangen_chosen_generators "$CACHE{CPACK_GENERATOR}")
  unset(CPACK_GENERATOR CACHE)
  list(JOIN beangen_default_generators " " beangen_defaults)
  message(STATUS "beangen: this configure's packages: ${beangen_chosen_generators} "
                 "(CPACK_GENERATOR); the next makes ${beangen_defaults} again")
  set(CPACK_GENERATOR ${beangen_chosen_generators})
else()
  set(CPACK_GENERATOR ${beangen_default_generators})
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${beangen_deb_arch})
if(CMAKE_CROSSCOMPILING)
  # dpkg-shlibdeps knows this machine's libraries, not the target's: the
  # dependency on the C library is taken from the program itself when
  # packing (cpack_options.cmake).
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
else()
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

# The RPM: its own files and folders only, the license stated, no URL made
# up, built reproducibly (the time stamps are the commit's, see
# cpack_options.cmake).
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_RELEASE 1)
set(CPACK_RPM_PACKAGE_LICENSE MIT)
# RPM's summary starts with a capital, Debian's does not.
set(CPACK_RPM_PACKAGE_SUMMARY "Generator of Java bean classes from class descriptions")
set(CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_RPM_PACKAGE_GROUP "Development/Tools")
set(CPACK_RPM_PACKAGE_ARCHITECTURE ${beangen_archive_arch})
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
    /usr/share/man /usr/share/man/man1 /usr/share/cmake /usr/share/bash-completion
    /usr/share/bash-completion/completions /usr/share/zsh /usr/share/zsh/site-functions
    /usr/share/fish /usr/share/fish/vendor_completions.d)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_BINARY_DIR}/cpack_maven_repository.cmake
                            ${PROJECT_SOURCE_DIR}/cmake/cpack_times.cmake)
set(CPACK_RPM_SPEC_MORE_DEFINE
    "%define packager ${CPACK_PACKAGE_CONTACT}
%define _buildhost reproducible
%define use_source_date_epoch_as_buildtime 1
%define clamp_mtime_to_source_date_epoch 1
%define _build_id_links none")

configure_file(${PROJECT_SOURCE_DIR}/cmake/cpack_options.cmake.in
               ${PROJECT_BINARY_DIR}/cpack_options.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/cpack_options.cmake)

include(CPack)
