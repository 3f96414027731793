# Test helpers: every test binary links GoogleTest and our own main, which
# gives each test process a fresh HOME and TMPDIR and TZ=UTC.
find_package(GTest REQUIRED)
include(GoogleTest)

# The OpenGL tests draw through Mesa's software renderer on whatever X display
# DISPLAY names (a virtual one from xvfb-run in the test command), so plain
# ctest runs them the same way by hand as in the test command.
set(ORVANE_GL_TEST_ENVIRONMENT QT_QPA_PLATFORM=xcb QT_XCB_GL_INTEGRATION=xcb_glx LIBGL_ALWAYS_SOFTWARE=1)
# Every other test draws offscreen and looks for no display, whatever the
# caller's shell holds: a display named there may have gone, and Qt aborts a
# process whose platform can not reach its display.
set(ORVANE_OFFSCREEN_TEST_ENVIRONMENT QT_QPA_PLATFORM=offscreen)
set(ORVANE_OFFSCREEN_TEST_UNSET "DISPLAY=unset:;WAYLAND_DISPLAY=unset:")

# orvane_add_gtest(<name> SOURCES <files...> [LIBS <targets...>] [LABELS <labels...>] [CASE_PER_PROCESS])
# Every test case runs in its own process (gtest_discover_tests), so
# process-wide singletons start fresh in each. A second test, <name>.whole,
# runs the whole program once in order and once shuffled, as a developer runs
# it; it runs only under `ctest -C Whole` (label whole). CASE_PER_PROCESS:
# the program's cases leave behind what none can take back, so run whole it
# still runs each case in a process of its own.
function(orvane_add_gtest name)
  cmake_parse_arguments(ARG "CASE_PER_PROCESS" "" "SOURCES;LIBS;LABELS" ${ARGN})
  if(ARG_CASE_PER_PROCESS)
    list(APPEND ARG_SOURCES ${CMAKE_SOURCE_DIR}/tests/support/CasePerProcess.cpp)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE orvane_test_main GTest::gtest GTest::gmock ${ARG_LIBS})
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300)
  set(_environment "")
  if("address" IN_LIST ORVANE_SANITIZE)
    list(APPEND _environment "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan-qt.supp")
  endif()
  set(_properties "LABELS \"${ARG_LABELS}\"")
  if("gl" IN_LIST ARG_LABELS)
    list(APPEND _environment ${ORVANE_GL_TEST_ENVIRONMENT})
    # One display holds every window: a test that reads the screen's pixels
    # would read another test's window lying over its own.
    string(APPEND _properties " RESOURCE_LOCK x_display")
  else()
    list(APPEND _environment ${ORVANE_OFFSCREEN_TEST_ENVIRONMENT})
    string(APPEND _properties " ENVIRONMENT_MODIFICATION \"${ORVANE_OFFSCREEN_TEST_UNSET}\"")
  endif()
  string(APPEND _properties " ENVIRONMENT \"${_environment}\"")
  # Labels and environment are set after discovery: the discovery script
  # flattens PROPERTIES into one list, which would turn a second list item
  # into a property name.
  set(_labels_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
  file(CONFIGURE OUTPUT ${_labels_file} @ONLY CONTENT
    "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES ${_properties})\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_labels_file})

  add_test(NAME ${name}.whole CONFIGURATIONS Whole
    COMMAND ${CMAKE_SOURCE_DIR}/tests/whole-and-shuffled.sh $<TARGET_FILE:${name}>)
  set_tests_properties(${name}.whole PROPERTIES LABELS "whole;${ARG_LABELS}" TIMEOUT 1500)
  set_tests_properties(${name}.whole PROPERTIES ENVIRONMENT "${_environment}")
  if("gl" IN_LIST ARG_LABELS)
    set_tests_properties(${name}.whole PROPERTIES RESOURCE_LOCK x_display)
  else()
    set_tests_properties(${name}.whole PROPERTIES ENVIRONMENT_MODIFICATION "${ORVANE_OFFSCREEN_TEST_UNSET}")
  endif()

  if("tsan" IN_LIST ARG_LABELS)
    set_property(GLOBAL APPEND PROPERTY ORVANE_TSAN_TESTS ${name})
  endif()
endfunction()
