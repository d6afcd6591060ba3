# Target helpers shared by every library, test suite and benchmark.
# Sources are collected per folder, so adding a class means adding its two files.

# em_add_shared_library(<name> [LINKS <targets>...])
# Builds code/common/src/<name>/*.cpp into a shared library whose public headers
# live in code/common/inc/<name>/ and are included as "<name>/<Class>.h".
function(em_add_shared_library name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/code/common/src/${name}/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/code/common/inc/${name}/*.h)
  add_library(${name} SHARED ${sources} ${headers})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/code/common/inc)
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
endfunction()

# em_add_test_suite(<library> [LINKS <targets>...])
# One GoogleTest executable per library from tests/<library>/*.cpp, each test
# registered with CTest and run in the environment the tests expect.
function(em_add_test_suite library)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/tests/${library}/*.cpp)
  set(target ${library}Tests)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${library} emTestSupport GTest::gtest GTest::gmock ${ARG_LINKS})
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "${EM_TEST_ENVIRONMENT}")
endfunction()

# em_add_benchmark(<area> [LINKS <targets>...])
# One Google Benchmark executable per area from bench/<area>/*.cpp.
function(em_add_benchmark area)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/bench/${area}/*.cpp)
  set(target ${area}Bench)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE benchmark::benchmark ${ARG_LINKS})
  set_property(GLOBAL APPEND PROPERTY EM_BENCHMARKS ${target})
endfunction()
