# keltra_test(NAME n SOURCES ... [LIBS ...] [TIMEOUT s] [GUI] [COM] [LABELS ...])
# One GoogleTest program, one CTest entry. Windows programs run under the Wine wrapper;
# GUI tests share the one virtual display, so they run one at a time.
function(keltra_test)
  cmake_parse_arguments(T "GUI;NOMAIN" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS;ARGS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  if(T_NOMAIN)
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
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS "${labels}"
                       ENVIRONMENT "KELTRA_TEST_TIMEOUT=${T_TIMEOUT}")
  if(T_GUI)
    set_tests_properties(${T_NAME} PROPERTIES RESOURCE_LOCK display)
  endif()
endfunction()

# keltra_gui_test(NAME n SOURCES ... [LIBS ...]): a Windows test program that links the whole
# program core and its resources.
function(keltra_gui_test)
  cmake_parse_arguments(G "" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT G_TIMEOUT)
    set(G_TIMEOUT 120)
  endif()
  keltra_test(NAME ${G_NAME} GUI TIMEOUT ${G_TIMEOUT}
              SOURCES ${G_SOURCES} $<TARGET_OBJECTS:keltra_resources>
              LIBS keltra_core keltra_testsupport ${G_LIBS})
endfunction()
