// The Qt window tests run on the virtual display the `xvfb` fixture started.
// Listing the tests (at build time) needs no display.
#include <gtest/gtest.h>

#include <QApplication>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "tests/host/gui/person.h"

namespace {

// Past the person's own guard (90 s) with room for it to close what it
// found, well before CTest's limit: a test whose event loop itself stopped
// turning, where no step and no guard of the person can run, ends here
// with its name and the last step instead of a silent CTest timeout.
constexpr std::chrono::seconds kHungAfter{150};

class HangWatch : public ::testing::EmptyTestEventListener {
 public:
  HangWatch() : thread_([this] { Watch(); }) {}
  ~HangWatch() override {
    {
      std::lock_guard<std::mutex> hold(lock_);
      quit_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

 private:
  void OnTestStart(const ::testing::TestInfo& test) override {
    std::lock_guard<std::mutex> hold(lock_);
    name_ = std::string(test.test_suite_name()) + "." + test.name();
    started_ = std::chrono::steady_clock::now();
    running_ = true;
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    std::lock_guard<std::mutex> hold(lock_);
    running_ = false;
  }
  void Watch() {
    std::unique_lock<std::mutex> hold(lock_);
    while (!quit_) {
      wake_.wait_for(hold, std::chrono::seconds(1));
      if (running_ && std::chrono::steady_clock::now() - started_ > kHungAfter) {
        std::fprintf(stderr, "%s hung: no end after %lld s; the person's last step: %s\n", name_.c_str(),
                     static_cast<long long>(kHungAfter.count()), testing_support::LastStep().c_str());
        std::fflush(stderr);
        std::_Exit(1);
      }
    }
  }

  std::mutex lock_;
  std::condition_variable wake_;
  bool quit_ = false;
  bool running_ = false;
  std::string name_;
  std::chrono::steady_clock::time_point started_;
  std::thread thread_;
};

}  // namespace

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
  // Appended last: deleted with the listeners, after the tests ran.
  ::testing::UnitTest::GetInstance()->listeners().Append(new HangWatch);
  return RUN_ALL_TESTS();
}
