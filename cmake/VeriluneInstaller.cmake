# The Windows installer, verilune-<version>-setup.exe (target `installer`, part
# of the 64-bit Windows build): the host with its windowing library, the
# plug-in module, a broker and the samples under Program Files, and the
# plug-in module with the 32-bit broker for each Acrobat and Acrobat Reader
# found. Made with NSIS's makensis, which runs on Linux.
#
# The broker that Acrobat starts beside the plug-in is the 32-bit program the
# i686 build makes. VERILUNE_BROKER_I686 names it; left at its default, the
# build makes it itself with the win32 preset into build/win32, as that lane
# does, so the 64-bit lane alone yields a complete installer.
find_program(VERILUNE_MAKENSIS makensis)
if(NOT VERILUNE_MAKENSIS)
  message(FATAL_ERROR "The Windows installer needs makensis (Debian's nsis: scripts/bootstrap windows), "
                      "or configure with -DVERILUNE_BUILD_INSTALLER=OFF")
endif()

set(_win32_build ${PROJECT_SOURCE_DIR}/build/win32)
set(VERILUNE_BROKER_I686 "" CACHE FILEPATH
  "The 32-bit VantrelBroker.exe the installer carries (empty: built with the win32 preset)")
if(VERILUNE_BROKER_I686)
  set(_broker_i686 ${VERILUNE_BROKER_I686})
  add_custom_target(broker_i686)
else()
  set(_broker_i686 ${_win32_build}/bin/VantrelBroker.exe)
  # Always asked, so the broker follows its sources; ninja in that tree does
  # nothing when it is current.
  add_custom_target(broker_i686
    COMMAND sh -c "[ -f '${_win32_build}/CMakeCache.txt' ] || '${CMAKE_COMMAND}' --preset win32 >/dev/null"
    COMMAND ${CMAKE_COMMAND} --build ${_win32_build} --target VantrelBroker
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    BYPRODUCTS ${_broker_i686}
    COMMENT "Building the 32-bit broker (win32 preset)"
    USES_TERMINAL
    VERBATIM)
endif()

set(VERILUNE_INSTALLER_BROKER_I686 ${_broker_i686})

set(_stage ${CMAKE_BINARY_DIR}/installer)
set(VERILUNE_INSTALLER ${CMAKE_BINARY_DIR}/verilune-${PROJECT_VERSION}-setup.exe)

# The samples by name, so the uninstaller removes exactly those and never a
# file the user put beside them.
file(GLOB_RECURSE _samples RELATIVE ${PROJECT_SOURCE_DIR}/samples CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/samples/*)
list(SORT _samples)
set(_install_lines "")
set(_remove_lines "")
set(_folders "")
foreach(sample IN LISTS _samples)
  get_filename_component(folder ${sample} DIRECTORY)
  string(REPLACE "/" "\\" win_folder "${folder}")
  string(REPLACE "/" "\\" win_sample "${sample}")
  string(APPEND _install_lines "SetOutPath \"$INSTDIR\\samples\\${win_folder}\"\n")
  string(APPEND _install_lines "File \"${PROJECT_SOURCE_DIR}/samples/${sample}\"\n")
  string(APPEND _remove_lines "Delete \"$INSTDIR\\samples\\${win_sample}\"\n")
  while(folder)
    list(APPEND _folders ${folder})
    get_filename_component(folder ${folder} DIRECTORY)
  endwhile()
endforeach()
# Deepest folders first, each removed only when empty.
list(REMOVE_DUPLICATES _folders)
list(SORT _folders)
list(REVERSE _folders)
foreach(folder IN LISTS _folders)
  string(REPLACE "/" "\\" win_folder "${folder}")
  string(APPEND _remove_lines "RMDir \"$INSTDIR\\samples\\${win_folder}\"\n")
endforeach()
string(APPEND _remove_lines "RMDir \"$INSTDIR\\samples\"\n")
file(GENERATE OUTPUT ${_stage}/samples_install.nsh CONTENT "${_install_lines}")
file(GENERATE OUTPUT ${_stage}/samples_remove.nsh CONTENT "${_remove_lines}")

# The licence page shows the copyright file as it is, in Windows line ends.
add_custom_command(OUTPUT ${_stage}/copyright.txt
  COMMAND sed "s/$/\\r/" ${PROJECT_SOURCE_DIR}/packaging/copyright > ${_stage}/copyright.txt
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/copyright
  VERBATIM)

# The setup's version record names the holder as the copyright file does.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/copyright _holder REGEX "^Copyright: " LIMIT_COUNT 1)
string(REPLACE "Copyright: " "Copyright " _holder "${_holder}")

set(_nsi ${PROJECT_SOURCE_DIR}/packaging/windows/verilune.nsi)
add_custom_command(OUTPUT ${VERILUNE_INSTALLER}
  COMMAND ${VERILUNE_MAKENSIS} -V2 -WX -NOCD
    -DVERSION=${PROJECT_VERSION}
    "-DCOPYRIGHT=${_holder}"
    -DOUTFILE=${VERILUNE_INSTALLER}
    -DBIN_DIR=$<TARGET_FILE_DIR:verilune>
    -DBROKER_I686=${_broker_i686}
    -DSTAGE_DIR=${_stage}
    -DICON=${PROJECT_SOURCE_DIR}/packaging/windows/verilune.ico
    ${_nsi}
  DEPENDS ${_nsi} ${_stage}/copyright.txt ${_broker_i686} broker_i686
    ${PROJECT_SOURCE_DIR}/packaging/windows/verilune.ico
    ${_stage}/samples_install.nsh ${_stage}/samples_remove.nsh
    verilune VANTVerilune VantrelBroker VantrelUI
  COMMENT "Making the Windows installer verilune-${PROJECT_VERSION}-setup.exe"
  VERBATIM)
add_custom_target(installer ALL DEPENDS ${VERILUNE_INSTALLER})
