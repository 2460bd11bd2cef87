# Operating-system code lives in `name_win.cpp` / `name_posix.cpp` pairs beside
# a shared `name.h`. VERILUNE_OS names the half this build compiles.
if(WIN32)
  set(VERILUNE_OS win)
else()
  set(VERILUNE_OS posix)
endif()

# verilune_platform_sources(<target> <dir>/<name> ...) adds <name>_<os>.cpp for each.
function(verilune_platform_sources target)
  foreach(base IN LISTS ARGN)
    target_sources(${target} PRIVATE ${base}_${VERILUNE_OS}.cpp)
  endforeach()
endfunction()
