# Run by CTest before the tests (a TEST_INCLUDE_FILES entry that em_add_test_program writes):
# lists the tests of one GoogleTest program and registers one CTest test per test suite,
# which runs that suite's tests in one process. A test program of the size of eRuntime's
# costs over a second of start-up under the sanitizers, so a process per test would spend
# more time starting than testing.
#
# Set by the caller: EM_TEST_PROGRAM (the executable), EM_TEST_ENVIRONMENT (VAR=value
# entries for `env`), EM_TEST_TIMEOUT (seconds per suite), EM_TEST_COST (about the seconds a
# suite takes, for CTest's order), EM_TEST_LIST_FILE (where the
# generated registrations go), EM_TEST_OWN_PROCESS (suites registered a test per test, for
# tests that need a fresh process each).

execute_process(
  COMMAND env ${EM_TEST_ENVIRONMENT} ${EM_TEST_PROGRAM} --gtest_list_tests
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE listed
  TIMEOUT 60)

get_filename_component(program_name "${EM_TEST_PROGRAM}" NAME)
set(registrations "")
if(NOT listed EQUAL 0)
  # A program that cannot list its tests still shows up, as one failing test.
  string(APPEND registrations "add_test([==[${program_name}.listing]==] [==[${EM_TEST_PROGRAM}]==] --gtest_list_tests)\n")
else()
  # Suite lines start in the first column ("Suite." or "Prefix/Suite/0.  # TypeParam = …");
  # test lines are indented. Semicolons in comments must not split the list.
  string(REPLACE ";" "," listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(environment "")
  foreach(entry ${EM_TEST_ENVIRONMENT})
    string(APPEND environment " [==[${entry}]==]")
  endforeach()
  # Registers the CTest test <name> running the program's tests that match <filter>.
  macro(em_register_tests name filter)
    string(APPEND registrations
      "add_test([==[${name}]==] env${environment} [==[${EM_TEST_PROGRAM}]==] [==[--gtest_filter=${filter}]==])\n"
      "set_tests_properties([==[${name}]==] PROPERTIES TIMEOUT ${EM_TEST_TIMEOUT} COST ${EM_TEST_COST})\n")
  endmacro()
  set(suite "")
  set(per_test FALSE)
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.")
      set(suite "${CMAKE_MATCH_1}")
      list(FIND EM_TEST_OWN_PROCESS "${suite}" own_process) # CTest's scripts lack IN_LIST
      if(NOT own_process EQUAL -1)
        set(per_test TRUE)
      else()
        set(per_test FALSE)
        em_register_tests("${suite}" "${suite}.*")
      endif()
    elseif(per_test AND line MATCHES "^  ([^ #]+)")
      em_register_tests("${suite}.${CMAKE_MATCH_1}" "${suite}.${CMAKE_MATCH_1}")
    endif()
  endforeach()
endif()
file(WRITE "${EM_TEST_LIST_FILE}" "${registrations}")
include("${EM_TEST_LIST_FILE}")
