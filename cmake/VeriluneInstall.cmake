# What `cmake --install` puts where: the program in bin/, the plug-in module,
# the broker, the shared windowing library and the window's module in
# lib/verilune/ where the installed host looks for them, and the sample PDFs
# in share/verilune/.
include(GNUInstallDirs)

set(VERILUNE_INSTALL_PLUGINS lib/verilune)

if(VERILUNE_BUILD_HOST)
  install(TARGETS verilune RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(TARGETS VANTVerilune LIBRARY DESTINATION ${VERILUNE_INSTALL_PLUGINS}
  RUNTIME DESTINATION ${VERILUNE_INSTALL_PLUGINS})
install(TARGETS VantrelBroker RUNTIME DESTINATION ${VERILUNE_INSTALL_PLUGINS})
if(WIN32)
  # The program imports the windowing library at start, so it sits beside
  # it; the module loaded later binds to that same instance by name.
  install(TARGETS VantrelUI RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
else()
  install(TARGETS VantrelUI LIBRARY DESTINATION ${VERILUNE_INSTALL_PLUGINS})
  # Each search path holds where the windowing library lies both in the build
  # tree (beside everything) and installed, and is built in: a path CMake
  # rewrites on install is padded with an empty entry until then, which the
  # loader reads as the current folder.
  if(VERILUNE_BUILD_HOST)
    set_target_properties(verilune PROPERTIES INSTALL_RPATH "$ORIGIN/../${VERILUNE_INSTALL_PLUGINS}:$ORIGIN"
      BUILD_WITH_INSTALL_RPATH ON)
  endif()
  set_target_properties(VANTVerilune PROPERTIES INSTALL_RPATH "$ORIGIN" BUILD_WITH_INSTALL_RPATH ON)
endif()
if(VERILUNE_BUILD_HOST AND VERILUNE_GUI_MODULE)
  install(TARGETS ${VERILUNE_GUI_MODULE} LIBRARY DESTINATION ${VERILUNE_INSTALL_PLUGINS} COMPONENT window)
  set_target_properties(${VERILUNE_GUI_MODULE} PROPERTIES INSTALL_RPATH "$ORIGIN" BUILD_WITH_INSTALL_RPATH ON)
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/samples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/verilune/samples)

add_dependencies(deliverables VANTVerilune VantrelBroker VantrelUI)
if(VERILUNE_BUILD_HOST)
  # The program with its desktop window, whichever windowing host draws it.
  add_dependencies(deliverables verilune ${VERILUNE_GUI_MODULE})
endif()
