# Windows programs run under the Wine runner (tests/wine/winerun.sh) with its own time limit;
# CTest's limit is longer by this margin (the runner's kill grace and Wine's start), so a hang
# ends with the runner's verdict rather than CTest's.
set(KELTRA_WINE_MARGIN 30)

# keltra_test_limits(NAME SECONDS): the time limits of test NAME, a run of SECONDS at most.
function(keltra_test_limits name seconds)
  set(ctest_limit ${seconds})
  if(KELTRA_WIN)
    math(EXPR ctest_limit "${seconds} + ${KELTRA_WINE_MARGIN}")
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ctest_limit})
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "KELTRA_TEST_TIMEOUT=${seconds}")
endfunction()

# keltra_test(NAME n SOURCES ... [LIBS ...] [ARGS ...] [TIMEOUT s] [GUI] [NOMAIN | PLAIN]
#             [LABELS ...])
# One GoogleTest program, one CTest entry; a run of no tests fails. NOMAIN: the program has
# its own main. PLAIN: not a GoogleTest program (own main, no gtest), judged by its exit
# status alone. GUI tests share the one virtual display, so they run one at a time.
function(keltra_test)
  cmake_parse_arguments(T "GUI;NOMAIN;PLAIN" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS;ARGS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  if(T_PLAIN)
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS})
    if(KELTRA_WIN)
      set_target_properties(${T_NAME} PROPERTIES
                            CROSSCOMPILING_EMULATOR "${CMAKE_CROSSCOMPILING_EMULATOR};--plain")
    endif()
  elseif(T_NOMAIN)
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} gtest gmock)
  else()
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} gtest_main gmock)
  endif()
  if(KELTRA_WIN AND T_GUI)
    set_target_properties(${T_NAME} PROPERTIES WIN32_EXECUTABLE OFF)
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_NAME} ${T_ARGS})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  set(labels ${T_LABELS})
  if(KELTRA_WIN)
    list(APPEND labels win)
  else()
    list(APPEND labels native)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES LABELS "${labels}")
  keltra_test_limits(${T_NAME} ${T_TIMEOUT})
  if(NOT T_PLAIN)
    set_tests_properties(${T_NAME} PROPERTIES
                         FAIL_REGULAR_EXPRESSION "\\[==========\\] Running 0 tests")
  endif()
  if(T_GUI)
    set_tests_properties(${T_NAME} PROPERTIES RESOURCE_LOCK display)
  endif()
endfunction()

function(keltra_gui_test)
  cmake_parse_arguments(G "" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT G_TIMEOUT)
    set(G_TIMEOUT 120)
  endif()
  keltra_test(NAME ${G_NAME} GUI TIMEOUT ${G_TIMEOUT}
              SOURCES ${G_SOURCES} $<TARGET_OBJECTS:keltra_resources>
              LIBS keltra_core keltra_testsupport ${G_LIBS})
endfunction()
