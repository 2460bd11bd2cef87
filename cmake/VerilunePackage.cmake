# The Debian packages, made by `cpack -G DEB` from the install rules, split as
# Debian splits a program with an optional desktop face. `verilune` (the
# `program` component): the program in /usr/bin, the plug-in module, the
# broker and the windowing library in /usr/lib/verilune, the samples, the man
# page, the completion, and the licence and changelog in
# /usr/share/doc/verilune; nothing of Qt. `verilune-gui` (the `window`
# component): the window's module beside the others, the desktop entry and
# its icon; it depends on `verilune` of the same version and on Qt. The
# changelog's newest entry names the version and the maintainer, so a release
# cannot leave it behind.
set(_changelog ${PROJECT_SOURCE_DIR}/packaging/changelog)
file(STRINGS ${_changelog} _heading LIMIT_COUNT 1)
if(NOT _heading MATCHES "^verilune \\(([^)]+)\\) ")
  message(FATAL_ERROR "${_changelog}: the first line is not a Debian changelog heading")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "${_changelog}: the newest entry is ${CMAKE_MATCH_1}, the project ${PROJECT_VERSION}; "
                      "add an entry for ${PROJECT_VERSION}")
endif()
file(STRINGS ${_changelog} _trailer REGEX "^ -- " LIMIT_COUNT 1)
if(NOT _trailer MATCHES "^ -- (.+ <[^>]+>)  ")
  message(FATAL_ERROR "${_changelog}: the newest entry has no ' -- Name <address>  date' line")
endif()
set(_maintainer "${CMAKE_MATCH_1}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME verilune)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME verilune)
set(CPACK_DEBIAN_PROGRAM_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGE_VENDOR Vantrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tells whether PDF files are tagged and declare PDF/UA or PDF/A")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Verilune tells, for PDF files, whether they are tagged (the catalog's\n"
  "MarkInfo dictionary has Marked true) and whether their XMP metadata\n"
  "identifies them as PDF/UA (which part) and PDF/A (which part and\n"
  "conformance level). It checks one file or a folder tree and answers in a\n"
  "message or in a CSV report. These are identification checks of what a\n"
  "document declares, not validation against the standards.\n"
  "\n"
  "The verilune program runs the Verilune plug-in module in a stand-in PDF\n"
  "host; with --protected-mode the module runs confined and a broker\n"
  "program does its housekeeping.")
set(CPACK_COMPONENT_PROGRAM_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${_maintainer}")
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.vantrel.com/verilune/)
# --open hands the report to xdg-open.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS xdg-utils)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(VERILUNE_BUILD_HOST AND VERILUNE_GUI_MODULE)
  list(APPEND CPACK_COMPONENTS_ALL window)
  set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME verilune-gui)
  set(CPACK_DEBIAN_WINDOW_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_WINDOW_PACKAGE_SECTION x11)
  # The program's window, for those who want one.
  set(CPACK_DEBIAN_PROGRAM_PACKAGE_SUGGESTS "xdg-utils, verilune-gui")
  # Under the shared summary line. No double quote: CPack writes the text
  # into its configuration unescaped.
  string(CONCAT CPACK_COMPONENT_WINDOW_DESCRIPTION
    "This package is the desktop window of Verilune: `verilune --gui` shows\n"
    "the stand-in PDF host as a Qt window with the plug-in's dialog. Its\n"
    "desktop entry puts Verilune in the application menus and offers it among\n"
    "the applications to open PDF files with, leaving the desktop's viewer\n"
    "their default.\n"
    "\n"
    "The command line, in the package verilune, runs without it.")
  # The exact program it was built with: the two speak through one C entry.
  set(CPACK_COMPONENT_WINDOW_DEPENDS program)
  set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
  # Its module binds to the windowing library that `verilune` ships, which
  # dpkg-shlibdeps finds here as the product's private library.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/bin)
endif()
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DropLdconfigScripts.cmake)
include(CPack)

install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
  RENAME verilune COMPONENT program)
if(VERILUNE_BUILD_HOST AND VERILUNE_GUI_MODULE)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides-gui
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME verilune-gui COMPONENT window)
endif()
