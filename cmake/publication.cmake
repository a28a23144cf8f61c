# Makes, from the plugins' repository, what Maven Central's Publisher Portal
# and the Gradle Plugin Portal take for the runner, the Maven plugin, and
# the Gradle plugin with its marker: each jar with its sources and Javadoc
# jars, each pom with every element Central requires, a signature (.asc) of
# each file, its checksums (.md5, .sha1, .sha256, .sha512), and Central's
# bundle as one zip in the Portal's layout. Nothing is published from here.
#   cmake -DREPOSITORY=DIR -DOUTPUT=DIR -DVERSION=V -P publication.cmake
# The values that only the publisher has are settings given at release
# time, in the environment, never in the tree:
#   BEANGEN_PUBLISH_URL        the project's home page (the poms' <url>)
#   BEANGEN_PUBLISH_SCM        its source repository, a URL that git
#                              clones (default: BEANGEN_PUBLISH_URL)
#   BEANGEN_PUBLISH_DEVELOPERS the developers, "NAME <EMAIL>" each, joined
#                              by ";"
#   BEANGEN_SIGNING_KEY        the key that signs, as gpg names it (its
#                              fingerprint, say), in gpg's own keyring
#                              (GNUPGHOME where it is not the default)
#   BEANGEN_SIGNING_PASSPHRASE_FILE
#                              optional: a file holding the key's
#                              passphrase, for gpg's loopback entry
# Where one that is needed is missing, it says which and stops, having made
# nothing. OUTPUT then holds central/ (the repository's layout, signed and
# summed), beangen-VERSION-central-bundle.zip (central/'s files, as the
# Portal's upload takes them), and plugin-portal/ (the Gradle plugin and
# its marker, and plugin-portal.properties: what the Plugin Portal asks of
# the plugin beside its files).
foreach(variable REPOSITORY OUTPUT VERSION)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "publication.cmake: give -D${variable}=...")
  endif()
endforeach()

# A publication of an earlier run never stands for this one's.
file(REMOVE_RECURSE "${OUTPUT}")
set(missing "")
foreach(setting BEANGEN_PUBLISH_URL BEANGEN_PUBLISH_DEVELOPERS BEANGEN_SIGNING_KEY)
  if("$ENV{${setting}}" STREQUAL "")
    list(APPEND missing ${setting})
  endif()
endforeach()
set(url "$ENV{BEANGEN_PUBLISH_URL}")
set(scm "$ENV{BEANGEN_PUBLISH_SCM}")
if(scm STREQUAL "")
  set(scm "${url}")
endif()
set(why_BEANGEN_PUBLISH_URL "the project's home page, each pom's <url> (Central requires it)")
set(why_BEANGEN_PUBLISH_DEVELOPERS
    "who develops it, \"NAME <EMAIL>\" each, joined by \";\" (Central requires <developers>)")
set(why_BEANGEN_SIGNING_KEY
    "the gpg key that signs every file (Central requires a signature of each)")
if(missing)
  set(said "")
  foreach(setting IN LISTS missing)
    string(APPEND said "\n  ${setting}: ${why_${setting}}")
  endforeach()
  message(FATAL_ERROR "publication: only the publisher has these; set them in the environment"
                      " at release time:${said}\nNothing was made.")
endif()
if(NOT url MATCHES "^https?://[^ ]+$" OR NOT scm MATCHES "^(https?|git|ssh)://[^ ]+$")
  message(FATAL_ERROR "publication: BEANGEN_PUBLISH_URL (${url}) and BEANGEN_PUBLISH_SCM (${scm})"
                      " must be URLs. Nothing was made.")
endif()
find_program(gpg NAMES gpg gpg2)
if(NOT gpg)
  message(FATAL_ERROR "publication: no gpg on PATH, which signs. Nothing was made.")
endif()

# The developers, as the poms write them.
set(developers "  <developers>\n")
string(REPLACE ";" "\n" people "$ENV{BEANGEN_PUBLISH_DEVELOPERS}")
string(REPLACE "\n" ";" people "${people}")
foreach(person IN LISTS people)
  string(STRIP "${person}" person)
  if(NOT person MATCHES "^([^<>&]+[^<>& ]) *<([^<>& ]+@[^<>& ]+)>$")
    message(FATAL_ERROR "publication: BEANGEN_PUBLISH_DEVELOPERS: '${person}' is not"
                        " \"NAME <EMAIL>\". Nothing was made.")
  endif()
  string(APPEND developers "    <developer>\n      <name>${CMAKE_MATCH_1}</name>\n"
                           "      <email>${CMAKE_MATCH_2}</email>\n    </developer>\n")
endforeach()
string(APPEND developers "  </developers>\n")
foreach(character "&" "<" ">")
  if(url MATCHES "${character}" OR scm MATCHES "${character}")
    message(FATAL_ERROR "publication: a URL with '${character}' in it. Nothing was made.")
  endif()
endforeach()
string(CONCAT release_elements
       "  <url>${url}</url>\n${developers}  <scm>\n    <url>${scm}</url>\n"
       "    <connection>scm:git:${scm}</connection>\n"
       "    <developerConnection>scm:git:${scm}</developerConnection>\n  </scm>\n")

set(artifacts beangen-runner beangen-maven-plugin beangen-gradle-plugin)
set(central "${OUTPUT}/central")
set(portal "${OUTPUT}/plugin-portal")
file(MAKE_DIRECTORY "${central}" "${portal}")

# publish ARTIFACT SUFFIX...: copies ARTIFACT's files into central/, the
# pom with the release's elements after its licenses.
function(publish artifact)
  set(from "${REPOSITORY}/org/beangen/${artifact}/${VERSION}")
  set(into "${central}/org/beangen/${artifact}/${VERSION}")
  file(MAKE_DIRECTORY "${into}")
  foreach(suffix IN LISTS ARGN)
    set(name "${artifact}-${VERSION}${suffix}")
    if(NOT EXISTS "${from}/${name}")
      file(REMOVE_RECURSE "${OUTPUT}")
      message(FATAL_ERROR "publication: the repository has no ${name}: build the target"
                          " maven_repository first. Nothing was made.")
    endif()
    if(suffix STREQUAL ".pom")
      file(READ "${from}/${name}" pom)
      string(FIND "${pom}" "  </licenses>\n" at)
      if(at EQUAL -1)
        message(FATAL_ERROR "publication: ${name} has no licenses")
      endif()
      string(REPLACE "  </licenses>\n" "  </licenses>\n${release_elements}" pom "${pom}")
      file(WRITE "${into}/${name}" "${pom}")
    else()
      configure_file("${from}/${name}" "${into}/${name}" COPYONLY)
    endif()
  endforeach()
endfunction()
foreach(artifact IN LISTS artifacts)
  publish(${artifact} .jar -sources.jar -javadoc.jar .pom)
endforeach()
publish(org.beangen.gradle.plugin .pom)

# Signatures: each file, signed apart, ASCII-armoured.
set(passphrase "")
if(NOT "$ENV{BEANGEN_SIGNING_PASSPHRASE_FILE}" STREQUAL "")
  set(passphrase --pinentry-mode loopback --passphrase-file "$ENV{BEANGEN_SIGNING_PASSPHRASE_FILE}")
endif()
file(GLOB_RECURSE files LIST_DIRECTORIES false "${central}/*")
list(SORT files)
foreach(file IN LISTS files)
  execute_process(COMMAND "${gpg}" --batch --yes --local-user "$ENV{BEANGEN_SIGNING_KEY}"
                          ${passphrase} --armor --detach-sign --output "${file}.asc" "${file}"
                  RESULT_VARIABLE status ERROR_VARIABLE said)
  if(NOT status EQUAL 0)
    file(REMOVE_RECURSE "${OUTPUT}")
    message(FATAL_ERROR "publication: gpg could not sign ${file} with the key"
                        " '$ENV{BEANGEN_SIGNING_KEY}':\n${said}Nothing was made.")
  endif()
  # The checksums that Central takes, of each file (not of its signature).
  foreach(algorithm MD5 SHA1 SHA256 SHA512)
    file(${algorithm} "${file}" sum)
    string(TOLOWER "${algorithm}" extension)
    file(WRITE "${file}.${extension}" "${sum}")
  endforeach()
endforeach()

# Central's bundle: the files of central/, paths from its root, in order,
# every time stamp the same.
file(GLOB_RECURSE members LIST_DIRECTORIES false RELATIVE "${central}" "${central}/*")
list(SORT members)
set(bundle "${OUTPUT}/beangen-${VERSION}-central-bundle.zip")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${bundle}" --format=zip
                        "--mtime=2000-01-01 00:00:00 UTC" ${members}
                WORKING_DIRECTORY "${central}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE_RECURSE "${OUTPUT}")
  message(FATAL_ERROR "publication: could not make ${bundle}. Nothing was made.")
endif()

# The Gradle Plugin Portal: the Gradle plugin and its marker, signed and
# summed as for Central, and what the Portal asks of the plugin beside them.
foreach(artifact beangen-gradle-plugin org.beangen.gradle.plugin)
  file(COPY "${central}/org/beangen/${artifact}" DESTINATION "${portal}/org/beangen")
endforeach()
file(READ "${REPOSITORY}/org/beangen/beangen-gradle-plugin/${VERSION}/beangen-gradle-plugin-${VERSION}.pom"
     plugin_pom)
string(REGEX MATCH "<description>([^<]*)</description>" matched "${plugin_pom}")
file(WRITE "${portal}/plugin-portal.properties"
     "# What the Gradle Plugin Portal asks of the plugin beside its files.\n"
     "pluginId=org.beangen\n"
     "implementationClass=org.beangen.gradle.BeangenPlugin\n"
     "displayName=beangen\n"
     "description=${CMAKE_MATCH_1}\n"
     "website=${url}\n"
     "vcsUrl=${scm}\n"
     "tags=java,codegen,javabeans,midp,j2me\n"
     "version=${VERSION}\n")
list(LENGTH files count)
message(STATUS "publication: ${count} files signed with $ENV{BEANGEN_SIGNING_KEY}, each with"
               " .asc, .md5, .sha1, .sha256 and .sha512, in ${central}; Central's bundle"
               " ${bundle}; the Gradle Plugin Portal's files in ${portal}. Nothing was published.")
