# Run at build time after a test executable links: lists its test suites and writes one ctest
# entry per suite (LABEL.Suite running --gtest_filter=Suite.*). One process per suite instead
# of one per test: starting a sanitized executable with its system libraries costs more than
# most tests do.
# Every suite runs through RERUN (the rerun on a crash of the leak sanitizer's thread scan, which
# the GL driver's threads can provoke at exit after the tests passed).
# A suite's limit is generous for a loaded machine with two cores (a suite that plays whole turns
# of the sample game under the sanitizers can take minutes there); a hang still ends well inside
# CI's limit.
set(SUITE_TIMEOUT 900)
# Inputs: EXE, OUT, LABEL, WORKDIR, SOURCE_DIR, RERUN.
execute_process(COMMAND "${EXE}" --gtest_list_tests
                WORKING_DIRECTORY "${WORKDIR}"
                OUTPUT_VARIABLE listing
                RESULT_VARIABLE rc
                TIMEOUT 60)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "listing the tests of ${EXE} failed (${rc}):\n${listing}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
foreach(line IN LISTS lines)
  # Suite lines start in the first column and end with a dot, maybe followed by a comment
  # (typed and parameterised suites); test lines are indented.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    set(name "${LABEL}.${suite}")
    # Long games (suites named ...Soak) carry the label soak alone: the default run, which
    # excludes it, stays fast; ctest --preset soak runs them.
    set(suite_label ${LABEL})
    set(suite_timeout "TIMEOUT ${SUITE_TIMEOUT} ")
    if(suite MATCHES "Soak$")
      set(suite_label soak)
      # The soak preset gives its long games their own limit.
      set(suite_timeout "")
    endif()
    # Frames larger than SDL's offscreen display (1024 x 768), in suites named ...OnVirtualDisplay,
    # are drawn in a real window under a virtual display of 1280 x 1024.
    set(display "")
    set(environment "QRV_SOURCE_DIR=${SOURCE_DIR}")
    if(suite MATCHES "OnVirtualDisplay$")
      set(display "xvfb-run -a -s [==[-screen 0 1280x1024x24]==] ")
      # SDL's system libraries keep a session-bus connection to the end; not a leak of ours.
      string(APPEND environment ";SDL_VIDEODRIVER=x11"
             ";LSAN_OPTIONS=suppressions=${SOURCE_DIR}/app/tests/lsan_system.supp:print_suppressions=0")
    endif()
    string(APPEND script
      "add_test([==[${name}]==] bash [==[${RERUN}]==] ${display}[==[${EXE}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${name}]==] PROPERTIES LABELS ${suite_label} ${suite_timeout}"
      "WORKING_DIRECTORY [==[${WORKDIR}]==] ENVIRONMENT [==[${environment}]==])\n")
  endif()
endforeach()
file(WRITE "${OUT}.tmp" "${script}")
file(RENAME "${OUT}.tmp" "${OUT}")
