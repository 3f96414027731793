# libFuzzer targets: the whole build is instrumented for coverage and ASan
# (the libraries too), and each target links the fuzzer driver.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "ORVANE_BUILD_FUZZ needs clang (CC=clang CXX=clang++)")
endif()

# orvane_add_fuzzer(<name> SOURCES <files...> [LIBS <targets...>])
# The binary lands in bin/ as fuzz_<name>; its seed corpus is the folder
# corpus/ beside the CMakeLists.txt that declares it.
function(orvane_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(fuzz_${name} ${ARG_SOURCES})
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_LIBS})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  set_property(GLOBAL APPEND PROPERTY ORVANE_FUZZER_TARGETS fuzz_${name})
  set_property(GLOBAL APPEND PROPERTY ORVANE_FUZZERS
    "fuzz_${name}=${CMAKE_CURRENT_SOURCE_DIR}/corpus")
endfunction()
