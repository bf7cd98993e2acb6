# velmarra_test_suites(<target> NAME <prefix> ENVIRONMENT <env> TIMEOUT <seconds>)
# Registers one CTest entry per GoogleTest suite of a test executable, named "<prefix>/<Suite>"
# and running "--gtest_filter=<Suite>.*": a table of cases costs one process, however many rows
# it has. The suites are listed after each build of the target (this file in script mode), so
# a new test needs no change here.
#
# Two more entries run the whole executable in one process, as a developer runs it:
# "<prefix>:whole" in the order of the sources and "<prefix>:shuffled" in an order shuffled by
# the seed in the environment variable VELMARRA_TEST_SEED (1 when unset; run-tests.sh prints the
# one it uses, so that a failing order can be replayed). They carry the labels "whole" and
# "shuffled", the per-suite entries "suite".
#
# No test may depend on what an earlier test of its process left behind (globals, loaded
# prototypes, installed hooks, files): whatever a test changes it puts back.

if(CMAKE_SCRIPT_MODE_FILE)
  # Script mode: EXE is the test executable, OUT the file CTest includes, PREFIX the name prefix.
  execute_process(COMMAND "${EXE}" --gtest_list_tests
    OUTPUT_VARIABLE listing RESULT_VARIABLE result TIMEOUT 60)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${EXE} failed (${result}):\n${listing}")
  endif()
  # Suite lines start in the first column and end the name with '.'; test lines are indented.
  string(REGEX MATCHALL "\n[^ \n.]+\\." suites "\n${listing}")
  set(script "")
  foreach(suite IN LISTS suites)
    string(STRIP "${suite}" suite)
    string(REGEX REPLACE "\\.$" "" suite "${suite}")
    string(APPEND script
      "add_test([==[${PREFIX}/${suite}]==] [==[${EXE}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${PREFIX}/${suite}]==] PROPERTIES LABELS suite\n"
      "  ENVIRONMENT \"\${VELMARRA_SUITE_ENVIRONMENT}\" TIMEOUT \${VELMARRA_SUITE_TIMEOUT})\n")
  endforeach()
  # The whole runs take longest: a high cost starts them first.
  string(APPEND script
    "add_test([==[${PREFIX}:whole]==] [==[${EXE}]==])\n"
    "set(seed 1)\n"
    "if(DEFINED ENV{VELMARRA_TEST_SEED})\n"
    "  set(seed \"\$ENV{VELMARRA_TEST_SEED}\")\n"
    "endif()\n"
    "add_test([==[${PREFIX}:shuffled]==] [==[${EXE}]==] --gtest_shuffle \"--gtest_random_seed=\${seed}\")\n"
    "set_tests_properties([==[${PREFIX}:whole]==] PROPERTIES LABELS whole COST 1000\n"
    "  ENVIRONMENT \"\${VELMARRA_SUITE_ENVIRONMENT}\" TIMEOUT \${VELMARRA_SUITE_TIMEOUT})\n"
    "set_tests_properties([==[${PREFIX}:shuffled]==] PROPERTIES LABELS shuffled COST 1000\n"
    "  ENVIRONMENT \"\${VELMARRA_SUITE_ENVIRONMENT}\" TIMEOUT \${VELMARRA_SUITE_TIMEOUT})\n")
  file(WRITE "${OUT}" "${script}")
  return()
endif()

set(VELMARRA_TEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

function(velmarra_test_suites target)
  cmake_parse_arguments(ARG "" "NAME;TIMEOUT" "ENVIRONMENT" ${ARGN})
  set(suites ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  set(include ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D EXE=$<TARGET_FILE:${target}> -D OUT=${suites} -D PREFIX=${ARG_NAME}
            -P ${VELMARRA_TEST_SUITES_SCRIPT}
    BYPRODUCTS ${suites}
    VERBATIM)
  # Until the target is built there is nothing to list: CTest then reports it as not built.
  file(WRITE ${include}
    "set(VELMARRA_SUITE_ENVIRONMENT [==[${ARG_ENVIRONMENT}]==])\n"
    "set(VELMARRA_SUITE_TIMEOUT ${ARG_TIMEOUT})\n"
    "if(EXISTS [==[${suites}]==])\n"
    "  include([==[${suites}]==])\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()
