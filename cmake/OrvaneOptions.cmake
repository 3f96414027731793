# Compiler settings shared by every target of the project.

find_program(ORVANE_CCACHE ccache)
if(ORVANE_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${ORVANE_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${ORVANE_CCACHE})
endif()

add_compile_options(-Wall -Wextra)

if(ORVANE_BUILD_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address)
endif()

if(ORVANE_SANITIZE)
  list(JOIN ORVANE_SANITIZE "," _orvane_sanitizers)
  add_compile_options(-fsanitize=${_orvane_sanitizers} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${_orvane_sanitizers})
  if("undefined" IN_LIST ORVANE_SANITIZE)
    add_compile_options(-fno-sanitize-recover=undefined)
  endif()
endif()

# Adds every immediate sub-folder of the current source folder that has a
# CMakeLists.txt, so each area owns its own list and no shared list grows.
function(orvane_add_subdirectories)
  file(GLOB _children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _children)
  foreach(_child IN LISTS _children)
    if(IS_DIRECTORY ${_child} AND EXISTS ${_child}/CMakeLists.txt)
      add_subdirectory(${_child})
    endif()
  endforeach()
endfunction()
