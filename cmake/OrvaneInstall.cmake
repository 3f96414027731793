# `cmake --install <build> --prefix DIR` lays the program out the way Linux
# programs are: DIR/bin/orvane with the tools a user runs beside it, the
# libraries and the engine stand-in in DIR/lib/orvane (found by the program
# through its run path and its library search), the data folder and the
# help pages in DIR/share/orvane. The translations are compiled into the
# program; Qt's own come from Qt's translations folder.
# The folders are fixed, not the platform's library folder: the program
# finds them from its own folder.
set(ORVANE_INSTALL_BINDIR bin)
set(ORVANE_INSTALL_LIBDIR lib/orvane)
set(ORVANE_INSTALL_DATADIR share/orvane)

set(_libraries tarnel orvane_project orvane_map orvane_mapview orvane_visualizer orvane_dialogs orvane_app)
set(_programs orvane Ombrel orvane-samplesurvey orvane-framesender)
foreach(_target IN LISTS _libraries _programs)
  if(TARGET ${_target})
    set_target_properties(${_target} PROPERTIES INSTALL_RPATH "$ORIGIN/../${ORVANE_INSTALL_LIBDIR};$ORIGIN")
    install(TARGETS ${_target}
      RUNTIME DESTINATION ${ORVANE_INSTALL_BINDIR}
      LIBRARY DESTINATION ${ORVANE_INSTALL_LIBDIR})
  endif()
endforeach()
if(TARGET OrvaneSDK)
  set_target_properties(OrvaneSDK PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(TARGETS OrvaneSDK LIBRARY DESTINATION ${ORVANE_INSTALL_LIBDIR})
endif()

if(TARGET orvane)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/data/ DESTINATION ${ORVANE_INSTALL_DATADIR}/data)
  install(DIRECTORY DESTINATION ${ORVANE_INSTALL_DATADIR}/data/calib)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/help/ DESTINATION ${ORVANE_INSTALL_DATADIR}/help)
endif()
