// The Qt window tests run on the virtual display the `xvfb` fixture started.
// Listing the tests (at build time) needs no display.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  bool listing = false;
  for (int i = 1; i < argc; ++i) listing = listing || std::strcmp(argv[i], "--gtest_list_tests") == 0;
  ::testing::InitGoogleTest(&argc, argv);
  if (listing) return RUN_ALL_TESTS();
  std::ifstream file(VERILUNE_XVFB_DISPLAY_FILE);
  std::string display;
  std::getline(file, display);
  if (display.empty()) {
    std::fprintf(stderr, "no virtual display: %s is missing (run under CTest, fixture xvfb)\n",
                 VERILUNE_XVFB_DISPLAY_FILE);
    return 1;
  }
  setenv("DISPLAY", display.c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("QT_QPA_PLATFORM");
  QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
