# Configures SOURCE_DIR into the scratch folder SCRATCH as a machine without
# the test packages would (GoogleTest, Google Benchmark and valijson hidden)
# and checks that configuring succeeds, names each missing package in one
# line, and leaves out only what needs it: the trellan program is still
# there, the coverage program, the suites and the benchmarks are not (and
# are in the full tree, when it was configured to build them).
file(REMOVE_RECURSE ${SCRATCH})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${SCRATCH} -G ${GENERATOR}
                  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
                  -DCMAKE_DISABLE_FIND_PACKAGE_valijson=ON
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "configuring without the test packages failed (${status}):\n${out}${err}")
endif()
foreach(line
    "trellan: valijson not found (Debian's libvalijson-dev, which scripts/install-deps.sh tests installs): trellan-coverage and its tests are left out"
    "trellan: GoogleTest or GoogleMock not found (Debian's libgtest-dev and libgmock-dev, which scripts/install-deps.sh tests installs): the test suites are left out"
    "trellan: Google Benchmark not found (Debian's libbenchmark-dev, which scripts/install-deps.sh tests installs): the benchmarks are left out")
  string(FIND "${err}" "${line}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "configuring did not say:\n  ${line}\nit said:\n${err}")
  endif()
endforeach()
# Every target of the tree, one "name: rule" a line (the project builds
# with Ninja).
execute_process(COMMAND ${CMAKE_COMMAND} --build ${SCRATCH} -- -t targets all
                RESULT_VARIABLE status OUTPUT_VARIABLE targets ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "listing the targets failed (${status}):\n${err}")
endif()
if(NOT targets MATCHES "(^|\n)trellan: ")
  message(FATAL_ERROR "the trellan program is missing from the targets:\n${targets}")
endif()
# FULL_TREE says, for each target below, whether the full tree has it (1 or
# 0), and FULL_TREE_WANTS whether that tree was configured to build it; a
# wanted target the full tree lacks was renamed, and the check below would
# pass by its absence alone.
string(REPLACE "," ";" full_tree "${FULL_TREE}")
string(REPLACE "," ";" full_tree_wants "${FULL_TREE_WANTS}")
set(index 0)
foreach(left_out "trellan-coverage: " "test_e2e: " "trellan_bench: " "libtrellan_cli_coverage.a: ")
  list(GET full_tree ${index} has)
  list(GET full_tree_wants ${index} wants)
  math(EXPR index "${index} + 1")
  if(wants AND NOT has)
    message(FATAL_ERROR "the full tree has no target ${left_out}")
  endif()
  string(FIND "${targets}" "\n${left_out}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${left_out} should be left out without its package:\n${targets}")
  endif()
endforeach()
file(REMOVE_RECURSE ${SCRATCH})
