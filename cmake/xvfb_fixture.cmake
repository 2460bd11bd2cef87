# A virtual display for the tests that show real windows: the fixture `xvfb`.
# xvfb.start runs Xvfb on a display of its own choosing (-displayfd) and
# writes the number to VERILUNE_XVFB_DISPLAY_FILE; xvfb.stop ends it.
set(VERILUNE_XVFB_DIR ${CMAKE_BINARY_DIR}/xvfb)
set(VERILUNE_XVFB_DISPLAY_FILE ${VERILUNE_XVFB_DIR}/display)
add_test(NAME xvfb.start COMMAND ${PROJECT_SOURCE_DIR}/scripts/xvfb-display start ${VERILUNE_XVFB_DIR})
add_test(NAME xvfb.stop COMMAND ${PROJECT_SOURCE_DIR}/scripts/xvfb-display stop ${VERILUNE_XVFB_DIR})
set_tests_properties(xvfb.start PROPERTIES FIXTURES_SETUP xvfb TIMEOUT 30 LABELS gui)
set_tests_properties(xvfb.stop PROPERTIES FIXTURES_CLEANUP xvfb TIMEOUT 30 LABELS gui)
