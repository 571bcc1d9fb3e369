# Build settings shared by every target of ours, and one way to declare a test.

if(KORVANE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(KORVANE_SANITIZE_THREAD)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# Warnings are ours to fix, so they only apply to targets declared through these helpers.
function(korvane_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${KORVANE_WERROR}>:/WX>)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra $<$<BOOL:${KORVANE_WERROR}>:-Werror>)
    # GCC 12 at -O3 reports string concatenation inside the standard library as overlapping
    # copies, a false alarm on code of ours that has none.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      target_compile_options(${target} PRIVATE -Wno-restrict)
    endif()
  endif()
endfunction()

# korvane_library(NAME SOURCES...): a static library of one layer; its folder's parent is the include root,
# so code includes "engine/line_list.h", "report/run_report.h" and so on.
function(korvane_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  korvane_warnings(${name})
endfunction()

# korvane_add_test(NAME SOURCES... LIBS...): a GoogleTest executable, linked with the shared test
# support, registered with CTest.
include(GoogleTest)

function(korvane_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  find_package(GTest REQUIRED)
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} korvane_test_support GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  korvane_warnings(${name})
  if(CMAKE_CROSSCOMPILING)
    # One test per executable, run through CMAKE_CROSSCOMPILING_EMULATOR (Wine for Windows): asking
    # each executable for its tests at build time would need the emulator while building.
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "KORVANE_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "KORVANE_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
  endif()
endfunction()
