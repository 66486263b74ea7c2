# qm_add_test(NAME <name> SOURCES <files...> LIBS <targets...> [LOGIC])
# LOGIC marks a test that needs neither a window nor a GPU; only those are built in the
# logic-only (sanitizer) build. Every test binary is a GoogleTest program whose cases CTest
# discovers when the tests run, so `ctest -j` spreads single cases over the cores. Each program
# also gets tests/support/test_env.cpp: SDL's offscreen video and dummy audio by default.
include(GoogleTest)
function(qm_add_test)
  cmake_parse_arguments(T "LOGIC" "NAME" "SOURCES;LIBS" ${ARGN})
  if(QM_LOGIC_ONLY AND NOT T_LOGIC)
    return()
  endif()
  add_executable(${T_NAME} ${T_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/test_env.cpp)
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${T_NAME} PRIVATE QM_TEST_RESOURCE_DIR="${QM_RESOURCE_DIR}")
  # GoogleTest and the JSON header cost seconds per file to parse; parse them once per program.
  target_precompile_headers(${T_NAME} PRIVATE <gtest/gtest.h> <nlohmann/json.hpp> <string> <vector>
    <memory> <functional>)
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST)
endfunction()
