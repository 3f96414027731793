# What the program is made of, how it finds its parts, and how it installs.
#
# `cmake --install <build> --prefix DIR` lays it out by the platform's
# install folders (OrvaneLayout): DIR/bin/orvane with the tools a user runs
# beside it, the libraries and the engine stand-in in DIR/lib/orvane, the
# data folder and the help pages in DIR/share/orvane, and a desktop entry
# with the program's icon where the desktop's menu finds them. The
# translations are compiled into the program; Qt's own come from Qt's
# translations folder.
set(_libraries tarnel orvane_project orvane_map orvane_mapview orvane_visualizer orvane_dialogs orvane_app)
set(_programs orvane Ombrel orvane-samplesurvey orvane-framesender)

if(TARGET tarnel)
  target_compile_definitions(tarnel PRIVATE ORVANE_LIBDIR_FROM_BINDIR="${ORVANE_LIBDIR_FROM_BINDIR}"
                                            ORVANE_DATADIR_FROM_BINDIR="${ORVANE_DATADIR_FROM_BINDIR}")
endif()

# Run paths: a library finds the others beside it, a program finds them in
# the library folder when installed and beside it in the build tree. Both
# trees get the same run path from the link on: a build run path that the
# install rewrites is padded with empty entries to make room, and the loader
# takes an empty entry for the working folder, where a library someone
# placed would be loaded into the program.
set(_program_rpath "$ORIGIN/${ORVANE_LIBDIR_FROM_BINDIR};$ORIGIN")
foreach(_target IN LISTS _libraries _programs ITEMS OrvaneSDK)
  if(NOT TARGET ${_target})
    continue()
  endif()
  if(_target IN_LIST _programs)
    set_target_properties(${_target} PROPERTIES INSTALL_RPATH "${_program_rpath}")
  else()
    set_target_properties(${_target} PROPERTIES INSTALL_RPATH "$ORIGIN")
  endif()
  set_target_properties(${_target} PROPERTIES BUILD_WITH_INSTALL_RPATH ON)
  install(TARGETS ${_target}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    LIBRARY DESTINATION ${ORVANE_INSTALL_LIBDIR})
endforeach()

if(NOT TARGET orvane)
  return()
endif()

# Everything the program needs, and no test or benchmark: the first run
# (scripts/run.sh) builds this target into the build folder the tests use.
add_custom_target(orvane_program)
foreach(_target IN LISTS _programs ITEMS OrvaneSDK orvane_app_files)
  if(TARGET ${_target})
    add_dependencies(orvane_program ${_target})
  endif()
endforeach()

install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/data/ DESTINATION ${ORVANE_INSTALL_DATADIR}/data)
install(DIRECTORY DESTINATION ${ORVANE_INSTALL_DATADIR}/data/calib)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/help/ DESTINATION ${ORVANE_INSTALL_DATADIR}/help)

# The desktop's menu entry and the program's icon, in the icon theme every
# desktop falls back to. The entry starts the installed program by its full
# path, known only when the install runs (`--prefix`): the install's bin
# folder need not be on the PATH.
if(IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}")
  set(_exec "${CMAKE_INSTALL_BINDIR}/orvane")
else()
  set(_exec "\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/orvane")
endif()
# Made beside the build under a name of its own per prefix, so two installs
# to different prefixes at once do not mix their entries.
install(CODE "
  set(ORVANE_EXEC \"${_exec}\")
  string(MD5 _prefix_hash \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  set(_entry \"${CMAKE_BINARY_DIR}/install/\${_prefix_hash}/orvane.desktop\")
  configure_file(\"${CMAKE_CURRENT_LIST_DIR}/orvane.desktop.in\" \"\${_entry}\" @ONLY)
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\" TYPE FILE
       FILES \"\${_entry}\")
")
install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/orvane.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps)
install(FILES ${CMAKE_SOURCE_DIR}/resources/src/orvane.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
