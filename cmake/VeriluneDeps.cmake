# Third-party libraries. qpdf is the pinned static build that scripts/bootstrap
# makes, natively and for x86_64 Windows; the host's PDF model uses it.
set(VERILUNE_DEPS_ROOT "/opt/verilune-deps" CACHE PATH "Where scripts/bootstrap installs pinned dependencies")
set(VERILUNE_QPDF_VERSION 12.2.0)

if(VERILUNE_BUILD_HOST)
  if(CMAKE_CROSSCOMPILING)
    set(_qpdf_prefix ${VERILUNE_DEPS_ROOT}/${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32/qpdf-${VERILUNE_QPDF_VERSION})
  else()
    # Position-independent, for the window's module too.
    set(_qpdf_prefix ${VERILUNE_DEPS_ROOT}/qpdf-${VERILUNE_QPDF_VERSION}-pic)
  endif()
  # A build folder configured against an older prefix forgets it.
  string(FIND "${qpdf_DIR}" "${_qpdf_prefix}/" _qpdf_at)
  if(qpdf_DIR AND NOT _qpdf_at EQUAL 0)
    unset(qpdf_DIR CACHE)
  endif()
  # The prefix is outside the cross toolchain's root, so it is not re-rooted.
  find_package(qpdf ${VERILUNE_QPDF_VERSION} EXACT CONFIG
    PATHS ${_qpdf_prefix} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT qpdf_FOUND)
    message(FATAL_ERROR "qpdf ${VERILUNE_QPDF_VERSION} not found in ${_qpdf_prefix}; run scripts/bootstrap")
  endif()
endif()

if(NOT CMAKE_CROSSCOMPILING)
  find_package(SQLite3 REQUIRED)
endif()

# The confined host filters its kernel calls (Debian's libseccomp-dev).
if(VERILUNE_BUILD_HOST AND NOT WIN32)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(libseccomp REQUIRED IMPORTED_TARGET libseccomp)
endif()
find_package(Threads REQUIRED)

if(VERILUNE_BUILD_HOST)
  # RapidJSON is header-only and the same for every target, so the Windows
  # build uses Debian's headers too. They are reached through a folder that
  # holds nothing else: the system include folder itself must never come
  # before the cross toolchain's (or the compiler's own) headers.
  find_path(VERILUNE_RAPIDJSON_DIR rapidjson/writer.h PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT VERILUNE_RAPIDJSON_DIR)
    message(FATAL_ERROR "RapidJSON not found in /usr/include; run scripts/bootstrap")
  endif()
  set(_rapidjson_include ${CMAKE_BINARY_DIR}/deps-include)
  file(MAKE_DIRECTORY ${_rapidjson_include})
  file(CREATE_LINK ${VERILUNE_RAPIDJSON_DIR}/rapidjson ${_rapidjson_include}/rapidjson SYMBOLIC)
  add_library(rapidjson INTERFACE)
  target_include_directories(rapidjson SYSTEM INTERFACE ${_rapidjson_include})
endif()

# The Linux window (VERILUNE_GUI=qt): Debian's Qt 6 Widgets on X11, whose
# connection the window asks for its display.
if(VERILUNE_BUILD_HOST AND VERILUNE_GUI STREQUAL "qt")
  find_package(Qt6 COMPONENTS Widgets Test QUIET)
  find_package(PkgConfig QUIET)
  if(PkgConfig_FOUND)
    pkg_check_modules(XCB QUIET IMPORTED_TARGET xcb)
  endif()
  if(NOT (Qt6_FOUND AND Qt6Widgets_FOUND AND XCB_FOUND))
    message(FATAL_ERROR "VERILUNE_GUI=qt needs Qt 6 Widgets and xcb: run scripts/bootstrap deliverables, "
                        "or configure with -DVERILUNE_GUI=none for a program without a window")
  endif()
endif()
