# Builds and tests the Spark module with Maven against the build's kestro, from the build's
# Maven repository, in a local repository of its own under WORK_DIR. Spark and the Maven plugins
# come from Maven Central (or the mirror of the user's settings): where it cannot be reached the
# test is skipped, except in CI.
# Arguments (-D): MAVEN, MODULE_DIR, WORK_DIR, REPOSITORY, VERSION.

if(NOT MAVEN)
    if("$ENV{CI}" STREQUAL "true")
        message(FATAL_ERROR "mvn not found; .ci/run installs maven")
    endif()
    message("spark_module skipped: mvn not found; apt-get install maven")
    return()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/../run_step.cmake)

set(local ${WORK_DIR}/local-repository)
# Maven never fetches again a release it holds, so the build's kestro is copied in afresh.
file(REMOVE_RECURSE ${local}/velmora ${WORK_DIR}/target)
set(maven ${MAVEN} -B -Dstyle.color=never -Dmaven.repo.local=${local}
    -Dkestro.repository=file://${REPOSITORY} -Dkestro.version=${VERSION}
    -Dkestro.buildDirectory=${WORK_DIR}/target -f ${MODULE_DIR}/pom.xml)

# Everything is fetched first, so that an unreachable Maven Central is told from a failure.
execute_process(COMMAND ${maven} dependency:resolve dependency:resolve-plugins
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    if(output MATCHES "Could not (transfer|resolve)[^\n]*")
        if("$ENV{CI}" STREQUAL "true")
            message(FATAL_ERROR "Maven Central cannot be reached, which CI needs:\n${output}")
        endif()
        message("spark_module skipped: Maven Central cannot be reached for Spark's artifacts"
                " (${CMAKE_MATCH_0})")
        return()
    endif()
    message(FATAL_ERROR "mvn dependency:resolve failed (${result}):\n${output}")
endif()

run_step("mvn verify" ${maven} verify)
string(REGEX MATCHALL "[^\n]*(Tests run:|Running |killed Worker|driver: |the job completed)[^\n]*"
    summary "${step_output}")
list(JOIN summary "\n" summary)
message(STATUS "mvn verify:\n${summary}")
