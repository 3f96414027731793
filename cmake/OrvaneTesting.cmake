# Test helpers: every test binary links GoogleTest and our own main, which
# gives each test process a fresh HOME and TMPDIR and TZ=UTC.
find_package(GTest REQUIRED)
include(GoogleTest)

# orvane_add_gtest(<name> SOURCES <files...> [LIBS <targets...>] [LABELS <labels...>])
# Every test case runs in its own process (gtest_discover_tests), so
# process-wide singletons start fresh in each.
function(orvane_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE orvane_test_main GTest::gtest GTest::gmock ${ARG_LIBS})
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300)
  # Labels are set after discovery: the discovery script flattens PROPERTIES
  # into one list, which would turn a second label into a property name.
  set(_labels_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
  file(CONFIGURE OUTPUT ${_labels_file} @ONLY CONTENT
    "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${ARG_LABELS}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_labels_file})
  if("tsan" IN_LIST ARG_LABELS)
    set_property(GLOBAL APPEND PROPERTY ORVANE_TSAN_TESTS ${name})
  endif()
endfunction()
