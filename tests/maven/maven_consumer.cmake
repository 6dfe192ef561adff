# Installs the build into a fresh prefix and builds a Maven project against the installed
# repository, offline, then runs it. Debian's Maven plugins come from SYSTEM_REPOSITORY: the
# local repository is a fresh folder whose top-level entries link to that one's, so that the
# plugins are found while kestro's files land in the fresh folder.
# Arguments (-D): BUILD_DIR, WORK_DIR, CONSUMER_DIR, MAVEN, JAVA, VERSION, DATADIR,
# SYSTEM_REPOSITORY.

set(plugins maven-clean-plugin/3.2.0 maven-resources-plugin/3.3.0
    maven-compiler-plugin/3.10.1 maven-surefire-plugin/2.22.3 maven-jar-plugin/3.3.0)
set(packages "maven libmaven-clean-plugin-java libmaven-resources-plugin-java"
    "libmaven-compiler-plugin-java libsurefire-java libmaven-jar-plugin-java")
list(JOIN packages " " packages)
set(missing)
if(NOT MAVEN)
    list(APPEND missing mvn)
endif()
foreach(plugin IN LISTS plugins)
    if(NOT IS_DIRECTORY ${SYSTEM_REPOSITORY}/org/apache/maven/plugins/${plugin})
        list(APPEND missing ${plugin})
    endif()
endforeach()
# Skipped where they are missing, except in CI, which installs them.
if(missing)
    list(JOIN missing ", " missing)
    if("$ENV{CI}" STREQUAL "true")
        message(FATAL_ERROR "${missing} not found; .ci/run installs ${packages}")
    endif()
    message("maven_consumer skipped: ${missing} not found; apt-get install ${packages}")
    return()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/../run_step.cmake)

set(prefix ${WORK_DIR}/prefix)
set(repository ${prefix}/${DATADIR}/maven-repo)
set(local ${WORK_DIR}/local-repository)
set(project ${WORK_DIR}/consumer)
file(REMOVE_RECURSE ${WORK_DIR})
run_step("cmake --install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

# What the install puts in the repository, each file with the checksums that Maven reads.
set(expected velmora/bioinfo/kestro/maven-metadata.xml)
foreach(suffix IN ITEMS .pom .jar -sources.jar -javadoc.jar)
    list(APPEND expected velmora/bioinfo/kestro/${VERSION}/kestro-${VERSION}${suffix})
endforeach()
set(listing)
foreach(file IN LISTS expected)
    list(APPEND listing ${file} ${file}.md5 ${file}.sha1)
    foreach(algorithm IN ITEMS SHA1 MD5)
        string(TOLOWER ${algorithm} extension)
        file(${algorithm} ${repository}/${file} checksum)
        file(READ ${repository}/${file}.${extension} recorded)
        if(NOT recorded STREQUAL checksum)
            message(FATAL_ERROR "${file}.${extension} holds '${recorded}', not ${checksum}")
        endif()
    endforeach()
endforeach()
file(GLOB_RECURSE installed RELATIVE ${repository} ${repository}/*)
list(SORT installed)
list(SORT listing)
if(NOT installed STREQUAL listing)
    message(FATAL_ERROR "share/maven-repo holds\n${installed}\ninstead of\n${listing}")
endif()
list(JOIN installed "\n  " shown)
message(STATUS "${DATADIR}/maven-repo:\n  ${shown}")

set(artifact ${repository}/velmora/bioinfo/kestro/${VERSION}/kestro-${VERSION})
file(ARCHIVE_EXTRACT INPUT ${artifact}-sources.jar DESTINATION ${WORK_DIR}/sources)
file(ARCHIVE_EXTRACT INPUT ${artifact}-javadoc.jar DESTINATION ${WORK_DIR}/javadoc)
foreach(file IN ITEMS sources/velmora/bioinfo/kestro/ColonySettings.java
        sources/velmora/bioinfo/kestro/cli/Main.java
        javadoc/velmora/bioinfo/kestro/package-summary.html)
    if(NOT EXISTS ${WORK_DIR}/${file})
        message(FATAL_ERROR "the installed jars lack ${file}")
    endif()
endforeach()

file(MAKE_DIRECTORY ${local})
file(GLOB system_entries ${SYSTEM_REPOSITORY}/*)
foreach(entry IN LISTS system_entries)
    cmake_path(GET entry FILENAME name)
    file(CREATE_LINK ${entry} ${local}/${name} SYMBOLIC)
endforeach()
file(COPY ${CONSUMER_DIR}/src DESTINATION ${project})
set(repository_url file://${repository})
configure_file(${CONSUMER_DIR}/pom.xml.in ${project}/pom.xml @ONLY)
# No user or global settings: a mirror there would hide the file:// repository.
file(WRITE ${WORK_DIR}/settings.xml "<settings/>\n")
run_step("mvn package" ${MAVEN} -B -o -Daether.offline.protocols=file -Dstyle.color=never
    -s ${WORK_DIR}/settings.xml -gs ${WORK_DIR}/settings.xml -Dmaven.repo.local=${local}
    -f ${project}/pom.xml clean package)
if(step_output MATCHES "\\[(WARNING|ERROR)\\][^\n]*")
    message(FATAL_ERROR "mvn package: ${CMAKE_MATCH_0}\n${step_output}")
endif()
message(STATUS "mvn package:\n${step_output}")

set(fetched ${local}/velmora/bioinfo/kestro/${VERSION}/kestro-${VERSION}.jar)
file(SHA1 ${fetched} fetched_checksum)
file(SHA1 ${prefix}/${DATADIR}/java/kestro.jar installed_checksum)
if(NOT fetched_checksum STREQUAL installed_checksum)
    message(FATAL_ERROR "Maven's copy ${fetched} differs from the installed kestro.jar")
endif()
file(GLOB_RECURSE written ${SYSTEM_REPOSITORY}/*_remote.repositories
    ${SYSTEM_REPOSITORY}/*.lastUpdated ${SYSTEM_REPOSITORY}/*resolver-status.properties)
if(written)
    message(FATAL_ERROR "Maven wrote into ${SYSTEM_REPOSITORY}: ${written}")
endif()

run_step("running the consumer" ${JAVA} -cp ${project}/target/kestro-maven-consumer-1.jar:${fetched}
    consumer.Consumer)
set(solved "tour: 4 1 0 3 5 2\nlength: 18.0\nnext seed: 3010035782\n")
if(NOT step_output STREQUAL solved)
    message(FATAL_ERROR "the Maven consumer printed\n${step_output}\ninstead of\n${solved}")
endif()
message(STATUS "the Maven consumer:\n${step_output}")
