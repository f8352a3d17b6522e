# Helpers that keep each folder's CMakeLists short: one static library per subsystem folder,
# its sources found by glob, and its GoogleTest suite as one executable with one ctest label.
set(QRV_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

option(QRV_UNITY_TESTS "Compile each test executable in batches of files" ON)

# qrv_library(NAME FOLDER [DEPS ...]): static library NAME from every .cpp under FOLDER except tests/.
function(qrv_library name folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/tests/")
  if(NOT sources)
    return()  # a subsystem folder gets its library with its first source
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY QRV_LIBRARIES ${name})
endfunction()

# qrv_tests(LIBRARY FOLDER [DEPS ...]): LIBRARY_tests from every .cpp under FOLDER/tests/, labelled LIBRARY.
function(qrv_tests lib folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  if(NOT QRV_TESTS OR FUZZ OR NOT TARGET ${lib})
    return()
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/tests/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${lib}_tests ${sources})
  target_link_libraries(${lib}_tests PRIVATE ${lib} ${ARG_DEPS} GTest::gmock GTest::gtest GTest::gtest_main)
  # Test files are mostly GoogleTest's own macros: parse its headers once per executable and
  # compile the files in batches, which removes most of the repeated parsing and inline code.
  target_precompile_headers(${lib}_tests PRIVATE
    <gmock/gmock.h> <gtest/gtest.h> <memory> <string> <vector> <map> <functional> <filesystem>)
  set_target_properties(${lib}_tests PROPERTIES UNITY_BUILD ${QRV_UNITY_TESTS} UNITY_BUILD_BATCH_SIZE 8)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # A batch includes test files as if they were headers, so their fixtures in unnamed
    # namespaces look like a header's to this warning; each file is still its own unit in meaning.
    target_compile_options(${lib}_tests PRIVATE -Wno-subobject-linkage)
  endif()
  # One ctest entry per test suite, labelled LIBRARY, written when the executable is linked.
  set(suites ${CMAKE_CURRENT_BINARY_DIR}/${lib}_tests_suites.cmake)
  add_custom_command(TARGET ${lib}_tests POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D EXE=$<TARGET_FILE:${lib}_tests> -D OUT=${suites} -D LABEL=${lib}
            -D WORKDIR=${CMAKE_CURRENT_BINARY_DIR} -D SOURCE_DIR=${CMAKE_SOURCE_DIR}
            -P ${QRV_CMAKE_DIR}/list_test_suites.cmake
    BYPRODUCTS ${suites}
    VERBATIM)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${lib}_tests_include.cmake)
  file(WRITE ${include_file}
    "if(EXISTS \"${suites}\")\n  include(\"${suites}\")\nelse()\n"
    "  add_test(${lib}_tests_NOT_BUILT ${lib}_tests_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
