# Third-party libraries. qpdf is the pinned static build that scripts/bootstrap
# makes; only the native host's PDF model uses it.
set(VERILUNE_DEPS_ROOT "/opt/verilune-deps" CACHE PATH "Where scripts/bootstrap installs pinned dependencies")
set(VERILUNE_QPDF_VERSION 12.2.0)

if(NOT CMAKE_CROSSCOMPILING)
  find_package(qpdf ${VERILUNE_QPDF_VERSION} EXACT CONFIG
    PATHS ${VERILUNE_DEPS_ROOT}/qpdf-${VERILUNE_QPDF_VERSION} NO_DEFAULT_PATH)
  if(NOT qpdf_FOUND)
    message(FATAL_ERROR "qpdf ${VERILUNE_QPDF_VERSION} not found under ${VERILUNE_DEPS_ROOT}; run scripts/bootstrap")
  endif()
  find_package(SQLite3 REQUIRED)
  find_package(Threads REQUIRED)
else()
  find_package(Threads REQUIRED)
endif()
