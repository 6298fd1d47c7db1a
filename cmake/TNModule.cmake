# Helpers shared by every module's CMakeLists.txt.

# Adds every folder matching PATTERN (relative to the source root) that has a
# CMakeLists.txt of its own.
function(tn_add_folders pattern)
  file(GLOB _dirs LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/${pattern})
  list(SORT _dirs)
  foreach(_d IN LISTS _dirs)
    if(EXISTS ${CMAKE_SOURCE_DIR}/${_d}/CMakeLists.txt)
      add_subdirectory(${CMAKE_SOURCE_DIR}/${_d} ${CMAKE_BINARY_DIR}/${_d})
    endif()
  endforeach()
endfunction()

# tn_library(NAME [PUBLIC_DEPS ...] [PRIVATE_DEPS ...])
# A static library of every src/*.cpp (recursively) with include/ public.
function(tn_library name)
  cmake_parse_arguments(A "" "" "PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/src/*.c)
  if(NOT _srcs)
    # A module that has only headers so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_link_libraries(${name} INTERFACE ${A_PUBLIC_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${_srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_PUBLIC_DEPS} PRIVATE ${A_PRIVATE_DEPS})
  target_compile_definitions(${name} PRIVATE TN_RESOURCE_DIR="${TN_RESOURCE_DIR}")
endfunction()

# tn_test(NAME SOURCES ... DEPS ... [ENV ...] [PROPERTIES ...])
# A GoogleTest program whose cases ctest lists one by one; PROPERTIES go to
# every case (such as FIXTURES_REQUIRED).
function(tn_test name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;ENV;PROPERTIES" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} tn_test_support GTest::gmock GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
  # The harness sets up leak suppressions and private settings folders
  # from objects nothing else refers to; keep them linked.
  target_link_options(${name} PRIVATE -Wl,--undefined=__lsan_default_suppressions
    -Wl,--undefined=tn_test_private_home_anchor)
  # The environment goes through env(1): a list-valued ENVIRONMENT property
  # does not survive test discovery.
  if(A_ENV)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "env;${A_ENV}")
  endif()
  # A case is named as the program names it: the printed parameter stays out
  # of the name (it may hold spaces, or bytes that differ from run to run).
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    PROPERTIES TIMEOUT 300 ${A_PROPERTIES})
endfunction()

# tn_bench(NAME SOURCES ... DEPS ...): a Google Benchmark program.
function(tn_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  # Sanitised (quick mode), the same leak suppressions as the tests.
  add_executable(${name} ${A_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/LeakSuppressions.cpp)
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/bench/support)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench/bin)
  set_property(GLOBAL APPEND PROPERTY TN_BENCH_PROGRAMS ${name})
endfunction()
