# Test registration for both lanes.
#
# Native tests are discovered case by case. Cross-built Windows tests run under
# Wine through CMAKE_CROSSCOMPILING_EMULATOR; each executable is one CTest test
# (discovery under Wine would cost a Wine start per executable at build time),
# and all of them share one warmed-up wineserver, started by a fixture.
include(GoogleTest)

if(CMAKE_CROSSCOMPILING)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # GoogleTest's own sources are not ours to hold to our warning set.
  foreach(t gtest gtest_main gmock gmock_main)
    target_compile_options(${t} PRIVATE -w)
  endforeach()
else()
  find_package(GTest REQUIRED)
endif()

set(VERILUNE_WINE_FIXTURE "")
if(CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR)
  set(VERILUNE_WINE_FIXTURE wine)
endif()

# verilune_add_test(<name> SOURCES ... [LIBS ...] [ONLY posix|win] [DEPENDS targets...] [PREFIX text]
#                   [TIMEOUT seconds])
# A test restricted by ONLY is registered elsewhere as a disabled placeholder, so
# CTest reports it "Not Run (Disabled)" instead of a silent pass. PREFIX goes
# before each discovered test name, for one suite built twice.
function(verilune_add_test name)
  cmake_parse_arguments(T "" "ONLY;PREFIX;TIMEOUT" "SOURCES;LIBS;DEPENDS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  if(T_ONLY AND NOT T_ONLY STREQUAL VERILUNE_OS)
    add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E true)
    set_tests_properties(${name} PROPERTIES DISABLED TRUE LABELS "${T_ONLY}-only")
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  if(T_DEPENDS)
    add_dependencies(${name} ${T_DEPENDS})
  endif()
  if(CMAKE_CROSSCOMPILING)
    if(VERILUNE_WINE_FIXTURE)
      add_test(NAME ${name} COMMAND ${name})
      # Every test in the prefix shares its one registry (the plug-in's
      # remembered settings among it), so they take turns.
      set_tests_properties(${name} PROPERTIES
        LABELS "win" FIXTURES_REQUIRED ${VERILUNE_WINE_FIXTURE} TIMEOUT 300 RESOURCE_LOCK verilune_wine_registry)
    endif()
  else()
    gtest_discover_tests(${name} TEST_PREFIX "${T_PREFIX}" DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${VERILUNE_OS}"
                         TIMEOUT ${T_TIMEOUT})
  endif()
endfunction()
