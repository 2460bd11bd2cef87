# Third-party libraries. qpdf is the pinned static build that scripts/bootstrap
# makes, natively and for x86_64 Windows; the host's PDF model uses it.
set(VERILUNE_DEPS_ROOT "/opt/verilune-deps" CACHE PATH "Where scripts/bootstrap installs pinned dependencies")
set(VERILUNE_QPDF_VERSION 12.2.0)

# The host is built where it ships: natively and for x86_64 Windows. The i686
# Windows build carries the broker only, and has no PDF library.
if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_PROCESSOR STREQUAL "i686")
  set(VERILUNE_BUILD_HOST OFF)
else()
  set(VERILUNE_BUILD_HOST ON)
endif()

if(VERILUNE_BUILD_HOST)
  if(CMAKE_CROSSCOMPILING)
    set(_qpdf_prefix ${VERILUNE_DEPS_ROOT}/${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32/qpdf-${VERILUNE_QPDF_VERSION})
  else()
    set(_qpdf_prefix ${VERILUNE_DEPS_ROOT}/qpdf-${VERILUNE_QPDF_VERSION})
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
