# Installs the build into a fresh prefix and uses it from outside: a CMake project through
# find_package, the same source through pkg-config's flags, and the bin/kestro launcher, which
# must find the same path as the whole solve of the C++ package on the matrix the consumer writes.
# Arguments (-D): BUILD_DIR, WORK_DIR, CONSUMER_DIR, GENERATOR, CXX_COMPILER, PKG_CONFIG, LIBDIR.

include(${CMAKE_CURRENT_LIST_DIR}/../run_step.cmake)

function(expect description expected)
    string(FIND "${step_output}" "${expected}" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "${description}: expected\n${expected}\nin\n${step_output}")
    endif()
    message(STATUS "${description}:\n${step_output}")
endfunction()

string(CONCAT solved "tour: 4 1 0 3 5 2\nlength: 18\nnext seed: 3010035782\n"
    "iterationCount 0: no path, length 1.79769e+308\nantCount 0: no path, length 1.79769e+308\n")
set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
run_step("cmake --install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

file(GLOB headers RELATIVE ${prefix}/include/kestro ${prefix}/include/kestro/*)
list(SORT headers)
if(NOT headers STREQUAL "ant_colony.h;colony_parameters.h;path_solver.h;tour_info.h")
    message(FATAL_ERROR "installed headers beyond the public ones: ${headers}")
endif()

run_step("configuring the consumer" ${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK_DIR}/consumer
    -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_PREFIX_PATH=${prefix})
run_step("building the consumer" ${CMAKE_COMMAND} --build ${WORK_DIR}/consumer)
set(matrix ${WORK_DIR}/asymmetric60.txt)
run_step("running the consumer" ${WORK_DIR}/consumer/kestro_consumer ${matrix})
expect("the find_package consumer" "${solved}")
string(REGEX MATCH "multi-start tour:[^\n]*\nmulti-start length: [^\n]*\n" whole_solve
    "${step_output}")
string(REGEX MATCH "multi-start options: ([^\n]*)" options_line "${step_output}")
separate_arguments(options UNIX_COMMAND "${CMAKE_MATCH_1}")
if(NOT whole_solve OR NOT options_line)
    message(FATAL_ERROR "the find_package consumer printed no whole solve:\n${step_output}")
endif()

set(ENV{PKG_CONFIG_PATH} ${prefix}/${LIBDIR}/pkgconfig)
run_step("pkg-config" ${PKG_CONFIG} --cflags --libs kestro-search)
separate_arguments(flags UNIX_COMMAND "${step_output}")
run_step("building with pkg-config's flags" ${CXX_COMPILER} -std=c++17
    ${CONSUMER_DIR}/consumer.cpp ${flags} -o ${WORK_DIR}/pkg_config_consumer)
run_step("running the pkg-config consumer" ${WORK_DIR}/pkg_config_consumer
    ${WORK_DIR}/pkg_config_matrix.txt)
expect("the pkg-config consumer (${flags})" "${solved}${whole_solve}")

# The command line reads the matrix file row = from, as the C++ package reads its array.
string(REPLACE "multi-start " "" cli_solve "${whole_solve}")
run_step("bin/kestro on the consumer's matrix" ${prefix}/bin/kestro ${options} ${matrix})
expect("bin/kestro ${options}" "${cli_solve}")

run_step("bin/kestro --help" ${prefix}/bin/kestro --help)
expect("bin/kestro --help" "Usage: ")
# Through a link, on a file whose name holds a space: the launcher resolves its own location
# and passes each argument through whole.
file(CREATE_LINK ${prefix}/bin/kestro ${WORK_DIR}/kestro SYMBOLIC)
file(COPY_FILE ${prefix}/share/kestro/examples/grid20.tsp "${WORK_DIR}/grid 20.tsp")
run_step("a linked bin/kestro" ${WORK_DIR}/kestro --seed 5489 "${WORK_DIR}/grid 20.tsp")
expect("a linked bin/kestro on grid 20.tsp" "length: 190\n")
