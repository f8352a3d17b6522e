# Helpers that keep each folder's CMakeLists short: one library per subsystem folder, its sources
# found by glob, and its GoogleTest suite as one executable with one ctest label.
#
# The libraries are static unless BUILD_SHARED_LIBS is on. The sanitizer preset turns it on: its
# hundred-odd test, corpus-replay and benchmark executables would otherwise each carry their own
# sanitized copy of most of the game (about 170 MB apiece, 16 GB for the build folder, against
# 1.5 GB with one shared copy), and the links would write all of that again after every change.
set(QRV_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

option(QRV_UNITY "Compile each library and test executable in batches of thirty-two files" ON)

# qrv_library(NAME FOLDER [DEPS ...]): library NAME from every .cpp under FOLDER except tests/.
function(qrv_library name folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/tests/")
  if(NOT sources)
    return()  # a subsystem folder gets its library with its first source
  endif()
  if(QRV_UNITY)
    qrv_batches(batches ${name} ${sources})
    add_library(${name} ${batches} ${sources})
    set_source_files_properties(${sources} PROPERTIES HEADER_FILE_ONLY ON)
    qrv_batch_options(${name})
  else()
    add_library(${name} ${sources})
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY QRV_LIBRARIES ${name})
endfunction()

# qrv_batches(OUT_VAR NAME SOURCES...): files of the build folder that each include a batch of
# the sources. Every file of a library or test executable includes most of the same headers and
# instantiates the same templates; compiling thirty-two at a time parses and emits that once instead
# of thirty-two times, which cuts a cold sanitizer build to about a third. The includes name the files
# relative to the source root (found through its include path), so a batch compiles to the same
# cache entry in every clone, wherever it lies. Files of one batch share a translation unit: their
# file-local helpers (unnamed namespaces, statics) need names particular to the file.
set(QRV_BATCH_SIZE 32)
function(qrv_batches out_var name)
  set(sources ${ARGN})
  list(SORT sources)
  set(batches "")
  set(content "")
  set(count 0)
  set(index 0)
  foreach(src IN LISTS sources)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
    string(APPEND content "#include \"${rel}\"\n")
    math(EXPR count "${count} + 1")
    if(count EQUAL QRV_BATCH_SIZE)
      set(batch ${CMAKE_CURRENT_BINARY_DIR}/batches/${name}_${index}.cpp)
      file(CONFIGURE OUTPUT ${batch} CONTENT "${content}")
      list(APPEND batches ${batch})
      set(content "")
      set(count 0)
      math(EXPR index "${index} + 1")
    endif()
  endforeach()
  if(count GREATER 0)
    set(batch ${CMAKE_CURRENT_BINARY_DIR}/batches/${name}_${index}.cpp)
    file(CONFIGURE OUTPUT ${batch} CONTENT "${content}")
    list(APPEND batches ${batch})
  endif()
  set(${out_var} ${batches} PARENT_SCOPE)
endfunction()

# A batch includes source files as if they were headers, so a class with a member of a type from an
# unnamed namespace looks like a header's to this warning.
function(qrv_batch_options target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# qrv_harness_options(TARGET): test, benchmark and corpus-replay code is compiled without the
# null-pointer and alignment checks of the undefined-behaviour sanitizer. Those two instrument every
# member access and take almost half of a test batch's compile time; the address sanitizer still
# reports a null dereference as a crash, and the libraries under test keep every check.
# QRV_HARNESS_FLAGS are added to that code alone: the sanitizer build optimises the libraries (-O1,
# where the tests spend their time) but not the harness, whose GoogleTest macros cost 70 % more
# to compile optimised and run only once each; and it keeps the address sanitizer's checks of
# the harness but not the undefined-behaviour ones nor the stack-scope ones, which instrument
# every assertion's temporaries and take a quarter of a test batch's compile time.
set(QRV_HARNESS_FLAGS "" CACHE STRING "Extra compile flags of test, benchmark and corpus-replay code")
function(qrv_harness_options target)
  if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=[^ ]*undefined")
    target_compile_options(${target} PRIVATE -fno-sanitize=null,alignment)
  endif()
  if(QRV_HARNESS_FLAGS)
    separate_arguments(flags UNIX_COMMAND "${QRV_HARNESS_FLAGS}")
    target_compile_options(${target} PRIVATE ${flags})
  endif()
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
  if(QRV_UNITY)
    qrv_batches(batches ${lib}_tests ${sources})
    add_executable(${lib}_tests ${batches} ${sources})
    set_source_files_properties(${sources} PROPERTIES HEADER_FILE_ONLY ON)
    qrv_batch_options(${lib}_tests)
  else()
    add_executable(${lib}_tests ${sources})
  endif()
  target_link_libraries(${lib}_tests PRIVATE ${lib} ${ARG_DEPS} GTest::gmock GTest::gtest GTest::gtest_main)
  qrv_harness_options(${lib}_tests)
  # One ctest entry per test suite, labelled LIBRARY, written when the executable is linked.
  set(suites ${CMAKE_CURRENT_BINARY_DIR}/${lib}_tests_suites.cmake)
  add_custom_command(TARGET ${lib}_tests POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D EXE=$<TARGET_FILE:${lib}_tests> -D OUT=${suites} -D LABEL=${lib}
            -D WORKDIR=${CMAKE_CURRENT_BINARY_DIR} -D SOURCE_DIR=${CMAKE_SOURCE_DIR}
            -D RERUN=${QRV_CMAKE_DIR}/rerun_after_tracer_crash.sh
            -P ${QRV_CMAKE_DIR}/list_test_suites.cmake
    BYPRODUCTS ${suites}
    VERBATIM)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${lib}_tests_include.cmake)
  file(WRITE ${include_file}
    "if(EXISTS \"${suites}\")\n  include(\"${suites}\")\nelse()\n"
    "  add_test(${lib}_tests_NOT_BUILT ${lib}_tests_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
