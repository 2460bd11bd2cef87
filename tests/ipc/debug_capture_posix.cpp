#include <gtest/gtest.h>
#include <stdlib.h>

#include "tests/ipc/debug_capture.h"

namespace testing_support {

DebugCapture::DebugCapture() {
  setenv("VANTREL_DEBUG_OUTPUT", "1", 1);
  testing::internal::CaptureStderr();
}

DebugCapture::~DebugCapture() {
  Finish();
}

std::string DebugCapture::Finish() {
  if (finished_) return {};
  finished_ = true;
  std::string text = testing::internal::GetCapturedStderr();
  unsetenv("VANTREL_DEBUG_OUTPUT");
  return text;
}

}  // namespace testing_support
