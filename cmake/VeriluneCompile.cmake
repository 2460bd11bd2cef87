# Compiler settings shared by every target. Warnings are errors for developers
# (the presets and CI turn it on); a plain configure leaves it off, so a newer
# compiler's new warning cannot break a packager's build.
add_compile_options(
  -Wall -Wextra -Wpedantic
  -Wshadow -Wnon-virtual-dtor -Wcast-align -Wunused -Woverloaded-virtual
  -Wformat=2 -Wimplicit-fallthrough)
if(VERILUNE_WERROR)
  add_compile_options(-Werror)
endif()

if(VERILUNE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(WIN32)
  add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
endif()

# verilune_own_cxx_runtime(<target>): the program and the plug-in carry their
# own copy of the C++ runtime. Most of a short run's start was spent faulting
# in and relocating the shared one; no C++ object or exception passes between
# modules, so each may hold its own. A module keeps its copy's symbols to
# itself. Sanitized builds keep the shared runtime their checks expect.
function(verilune_own_cxx_runtime target)
  if(WIN32 OR VERILUNE_SANITIZE OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "EXECUTABLE")
    target_link_options(${target} PRIVATE -Wl,--exclude-libs,libstdc++.a:libgcc.a:libgcc_eh.a)
  endif()
endfunction()
