# Run as a test: fails when a source under FOLDER includes a header of a library that may not lie
# below it. A library that linked only what it may still compiles against the headers of any
# other one (every library shares the include path of the source root), and an inline function or
# a template of such a header needs no link; this catches what the link cannot.
# Inputs: FOLDER (the library's folder, its tests included), ALLOWED (the folders it may include
# from, itself among them: "core" allows every header under core/).
cmake_minimum_required(VERSION 3.25)
file(GLOB_RECURSE sources "${FOLDER}/*.h" "${FOLDER}/*.cpp")
set(found 0)
foreach(src IN LISTS sources)
  file(STRINGS "${src}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    if(line MATCHES "\"([^\"]+/)[^/\"]*\"")
      set(path "${CMAKE_MATCH_1}")
      set(below FALSE)
      string(FIND "${path}" "../" up)
      foreach(folder IN LISTS ALLOWED)
        string(FIND "${path}" "${folder}/" at)
        if(at EQUAL 0 AND up EQUAL -1)
          set(below TRUE)
        endif()
      endforeach()
      if(NOT below)
        message("${src}: ${line}")
        math(EXPR found "${found} + 1")
      endif()
    endif()
  endforeach()
endforeach()
if(found GREATER 0)
  message(FATAL_ERROR "${found} include(s) of libraries not below ${FOLDER} (allowed: ${ALLOWED})")
endif()
message("no include of a library above ${FOLDER} in ${FOLDER}")
