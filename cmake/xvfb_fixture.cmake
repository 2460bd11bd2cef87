# A virtual display for the tests that draw real windows: `xvfb.start` starts
# one private Xvfb for the whole run and `xvfb.stop` ends it. A test that
# needs it requires the fixture `xvfb` and reads the display name from
# VERILUNE_XVFB_DISPLAY_FILE (":N"). The tests on it take the resource lock
# `virtual_display`, one at a time, so each screenshot shows one test's windows.
set(VERILUNE_XVFB_DIR ${CMAKE_BINARY_DIR}/xvfb)
set(VERILUNE_XVFB_DISPLAY_FILE ${VERILUNE_XVFB_DIR}/display)
set(_xvfb ${PROJECT_SOURCE_DIR}/scripts/xvfb-display)
add_test(NAME xvfb.start COMMAND ${_xvfb} start ${VERILUNE_XVFB_DIR})
add_test(NAME xvfb.stop COMMAND ${_xvfb} stop ${VERILUNE_XVFB_DIR})
set_tests_properties(xvfb.start PROPERTIES FIXTURES_SETUP xvfb TIMEOUT 60 LABELS "${VERILUNE_OS};gui")
set_tests_properties(xvfb.stop PROPERTIES FIXTURES_CLEANUP xvfb TIMEOUT 30 LABELS "${VERILUNE_OS};gui")
