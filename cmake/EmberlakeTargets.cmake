# Target helpers shared by every library, layer, test program and benchmark.
# Sources are collected per folder, so adding a class means adding its two files.

# em_add_shared_library(<name> [LINKS <targets>...] [LAYERS <layers>...])
# Builds code/common/src/<name>/**.cpp (and, where present, the platform files of
# code/pc/src/<name>/**.cpp) into a shared library whose public headers live in
# code/common/inc/<name>/ (and code/pc/inc/<name>/), included as "<name>/<concern>/<Class>.h".
# LAYERS are static layers from code/platform/ linked privately into the library.
function(em_add_shared_library name)
  cmake_parse_arguments(ARG "" "" "LINKS;LAYERS" ${ARGN})
  set(sources)
  set(includes)
  foreach(root common pc)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${PROJECT_SOURCE_DIR}/code/${root}/src/${name}/*.cpp
      ${PROJECT_SOURCE_DIR}/code/${root}/inc/${name}/*.h)
    list(APPEND sources ${found})
    if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/code/${root}/inc/${name})
      list(APPEND includes ${PROJECT_SOURCE_DIR}/code/${root}/inc)
    endif()
  endforeach()
  add_library(${name} SHARED ${sources})
  target_include_directories(${name} PUBLIC ${includes})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS} PRIVATE ${ARG_LAYERS})
  # A layer belongs to the library that links it: its symbols are not exported, so a
  # test program can link the layer itself without meeting a second copy.
  if(ARG_LAYERS)
    target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL)
  endif()
endfunction()

set(EM_EMBED_TEXT_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedText.cmake)

# em_embed_text(<target> <folder> <glob>)
# Every file of <folder> matching <glob> becomes "<file name>.inc" in the build tree, its
# text as one raw string literal, which the target's sources include where they need it.
function(em_embed_text target folder glob)
  file(GLOB texts CONFIGURE_DEPENDS ${folder}/${glob})
  set(directory ${CMAKE_CURRENT_BINARY_DIR}/${target}Embedded)
  set(outputs)
  foreach(text ${texts})
    get_filename_component(name ${text} NAME)
    set(output ${directory}/${name}.inc)
    add_custom_command(OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -DINPUT=${text} -DOUTPUT=${output} -P ${EM_EMBED_TEXT_SCRIPT}
      DEPENDS ${text} ${EM_EMBED_TEXT_SCRIPT}
      VERBATIM)
    list(APPEND outputs ${output})
  endforeach()
  target_sources(${target} PRIVATE ${outputs})
  target_include_directories(${target} PRIVATE ${directory})
endfunction()

# The standard headers most sources use, precompiled for every target em_precompile_headers names.
set(EM_STANDARD_HEADERS <algorithm> <array> <atomic> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib>
  <cstring> <functional> <limits> <memory> <optional> <string> <utility> <vector>)

# em_precompile_headers(<target> [<header>...] [REUSED_BY <targets>...])
# In the trees that combine sources (EMBERLAKE_UNITY), every unit of the target starts from
# one precompiled header: the standard headers above and the given ones, named as sources
# include them ("cFoundation/object/cPropertyGroup.h", <gtest/gtest.h>); name those that most
# of the target's units include anyway. A target of one unit would only parse them twice, and
# a program the thread tests' tree leaves out has none. REUSED_BY names targets of the same
# compile options that start from the same header, which the target builds for them all. The
# other trees compile each source from its own includes alone, so that a missing one shows there.
function(em_precompile_headers target)
  cmake_parse_arguments(ARG "" "" "REUSED_BY" ${ARGN})
  if(NOT EMBERLAKE_UNITY OR NOT TARGET ${target})
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(batch ${target} UNITY_BUILD_BATCH_SIZE)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  list(LENGTH sources count)
  if(count LESS_EQUAL batch AND NOT ARG_REUSED_BY)
    return()
  endif()
  set(headers ${ARG_UNPARSED_ARGUMENTS})
  list(TRANSFORM headers REPLACE "^([^<].*)$" "\"\\1\"")
  target_precompile_headers(${target} PRIVATE ${EM_STANDARD_HEADERS} ${headers})
  foreach(user IN LISTS ARG_REUSED_BY)
    target_precompile_headers(${user} REUSE_FROM ${target})
  endforeach()
endfunction()

# em_check_links(<static library>)
# Links the whole of the static library into the shared library <library>LinkCheck, which may
# leave nothing undefined: a static library that uses another without linking it fails to
# build here, in every tree, and not only in a program whose linker dropped a shared library
# that nothing before the static one needed (Debian links --as-needed). clang's sanitizer
# runtimes are left out of shared libraries, so the fuzz tree has no such checks.
function(em_check_links library)
  if(EMBERLAKE_FUZZ)
    return()
  endif()
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${library}LinkCheck.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// ${library} linked whole, with nothing left undefined.\n")
  add_library(${library}LinkCheck SHARED ${source})
  target_link_libraries(${library}LinkCheck PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
  target_link_options(${library}LinkCheck PRIVATE -Wl,--no-undefined)
endfunction()

# em_add_layer(<name> FOLDER <folder> [LINKS <targets>...])
# Builds code/platform/<folder>/*.cpp into the static layer <name>, linked into the
# deliverable that uses it. Its headers are included as "<folder>/<Class>.h". LINKS names
# every library the layer uses (a layer on the foundation links cFoundation), which
# em_check_links holds it to.
function(em_add_layer name)
  cmake_parse_arguments(ARG "" "FOLDER" "LINKS" ${ARGN})
  set(folder ${PROJECT_SOURCE_DIR}/code/platform/${ARG_FOLDER})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
  add_library(${name} STATIC ${sources})
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/code/platform)
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  em_check_links(${name})
endfunction()

# em_add_test_program(<name> FOLDER <tests/...> LINKS <targets>...
#                     [TIMEOUT <seconds>] [COST <seconds>] [ENVIRONMENT <VAR=value>...]
#                     [PER_SUITE] [OWN_PROCESS <suites>...] [THREAD_TESTS <files>...])
# One GoogleTest executable from every .cpp below the folder, each test registered
# with CTest in a process of its own, run in the headless environment with a timeout
# (default 300 s). PER_SUITE registers a test per test suite instead, whose tests share one
# process: for a program whose start-up costs more than most of its tests, or whose suites run
# the game once in their set-up for all their tests to read. OWN_PROCESS names
# the suites of such a program whose tests need a fresh process each (a quit request, say,
# lasts for the process), registered a test per test.
# COST is about how many seconds each of the program's tests takes: CTest starts the costliest
# tests first. A cold run has no times of its own yet (later runs use the measured ones), and
# would otherwise start the game's long runs last, leaving the other cores idle at the end.
# Headers below the folder are included by their path inside it ("io/DataFileTestSupport.h").
# THREAD_TESTS names the sources below the folder that test code starting threads, with
# the support sources they need: in the ThreadSanitizer tree (EMBERLAKE_TSAN) the program is
# built from those alone, and a program without them is not built there.
function(em_add_test_program name)
  cmake_parse_arguments(ARG "PER_SUITE" "FOLDER;TIMEOUT;COST" "LINKS;ENVIRONMENT;THREAD_TESTS;OWN_PROCESS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  if(NOT ARG_COST)
    set(ARG_COST 0)
  endif()
  set(folder ${PROJECT_SOURCE_DIR}/${ARG_FOLDER})
  if(EMBERLAKE_TSAN)
    if(NOT ARG_THREAD_TESTS)
      return()
    endif()
    list(TRANSFORM ARG_THREAD_TESTS PREPEND ${folder}/ OUTPUT_VARIABLE sources)
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  endif()
  add_executable(${name} ${sources})
  # Test sources share more of their headers, fixtures and GoogleTest's templates than a
  # library's do, so a program's units take thirty-two of them where a library's take eight.
  set_target_properties(${name} PROPERTIES UNITY_BUILD_BATCH_SIZE 32)
  target_include_directories(${name} PRIVATE ${folder})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} emTestSupport GTest::gtest GTest::gmock)
  set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR env ${EM_TEST_ENVIRONMENT} ${ARG_ENVIRONMENT})
  if(ARG_PER_SUITE)
    # One CTest test per test suite, registered when CTest starts from the program's own
    # listing (cmake/EmberlakeTestSuites.cmake), so the listing always matches the build.
    set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites_include.cmake)
    file(GENERATE OUTPUT ${include_file} CONTENT
"set(EM_TEST_PROGRAM [==[$<TARGET_FILE:${name}>]==])
set(EM_TEST_ENVIRONMENT [==[${EM_TEST_ENVIRONMENT};${ARG_ENVIRONMENT}]==])
set(EM_TEST_TIMEOUT ${ARG_TIMEOUT})
set(EM_TEST_COST ${ARG_COST})
set(EM_TEST_OWN_PROCESS [==[${ARG_OWN_PROCESS}]==])
set(EM_TEST_LIST_FILE [==[${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake]==])
include([==[${PROJECT_SOURCE_DIR}/cmake/EmberlakeTestSuites.cmake]==])
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
  else()
    # gtest_discover_tests flattens its PROPERTIES into one list, so an ENVIRONMENT of
    # several variables would keep only the first. The program runs under `env` instead,
    # which also gives the test listing the same environment.
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT ${ARG_TIMEOUT} COST ${ARG_COST})
  endif()
endfunction()

# em_add_test_suite(<library> [LINKS ...] [TIMEOUT ...] [ENVIRONMENT ...])
# The test program of one library: tests/<library>/, linked to the library.
function(em_add_test_suite library)
  em_add_test_program(${library}Tests FOLDER tests/${library} LINKS ${library} ${ARGN})
endfunction()

# em_add_benchmark(<area> [LINKS <targets>...])
# One Google Benchmark executable per area from bench/<area>/*.cpp; the helpers the areas
# share are included by their path below bench/ ("shared/...").
function(em_add_benchmark area)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/bench/${area}/*.cpp)
  set(target ${area}Bench)
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/bench)
  target_link_libraries(${target} PRIVATE benchmark::benchmark ${ARG_LINKS})
  # The run keeps its scratch files, home and caches in a folder of its own, removed at exit.
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/RunFolder.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/ProcessRunFolder.cpp)
  set_property(GLOBAL APPEND PROPERTY EM_BENCHMARKS ${target})
endfunction()

# em_add_fuzz_target(<name> LINKS <targets>... [TIMEOUT <seconds>])
# The fuzz target fuzz/<name>.cpp, one LLVMFuzzerTestOneInput, as the program fuzz_<name>.
# In the fuzz build (EMBERLAKE_FUZZ) libFuzzer drives it; otherwise the replay main feeds
# it every file of fuzz/corpus/<name>/ as one CTest test under the build's sanitizers, with
# a timeout (default 120 s), compiled once for all targets (emFuzzReplayMain). Headers below
# fuzz/ are included by their path inside it.
function(em_add_fuzz_target name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "LINKS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set(target fuzz_${name})
  add_executable(${target} ${PROJECT_SOURCE_DIR}/fuzz/${name}.cpp)
  set_property(GLOBAL APPEND PROPERTY EM_FUZZ_TARGETS ${target})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz)
  target_link_libraries(${target} PRIVATE ${ARG_LINKS})
  if(EMBERLAKE_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  else()
    target_link_libraries(${target} PRIVATE emFuzzReplayMain)
    add_test(NAME fuzz.${name} COMMAND ${target} ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
    set_tests_properties(fuzz.${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
  endif()
endfunction()
