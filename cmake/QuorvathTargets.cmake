# Helpers that keep each folder's CMakeLists short: one static library per subsystem folder,
# its sources found by glob, and its GoogleTest suite as one executable with one ctest label.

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
  gtest_discover_tests(${lib}_tests
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES LABELS ${lib} ENVIRONMENT "QRV_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
    DISCOVERY_TIMEOUT 60)
endfunction()
