# Cross-build for Windows (x86_64) with mingw-w64, posix thread model, fully
# static runtime (libstdc++, libgcc and winpthread linked in).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")

# Tests run under 64-bit Wine in a private prefix inside the build tree.
set(VERILUNE_WINE_PREFIX "${CMAKE_BINARY_DIR}/wineprefix" CACHE PATH "Private Wine prefix for the tests")
set(CMAKE_CROSSCOMPILING_EMULATOR
    "/usr/bin/env;WINEDEBUG=-all;WINEPREFIX=${VERILUNE_WINE_PREFIX};WINEDLLOVERRIDES=mscoree,mshtml=;/usr/lib/wine/wine64"
    CACHE STRING "How cross-built tests are run")
