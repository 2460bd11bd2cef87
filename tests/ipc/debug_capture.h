// Captures what the code under test writes to the debugger's output.
#ifndef TESTS_IPC_DEBUG_CAPTURE_H_
#define TESTS_IPC_DEBUG_CAPTURE_H_

#include <string>

namespace testing_support {

// From construction until Finish: every debug-output record, each followed by
// a line feed unless it ends with one.
class DebugCapture {
 public:
  DebugCapture();
  ~DebugCapture();
  DebugCapture(const DebugCapture&) = delete;
  DebugCapture& operator=(const DebugCapture&) = delete;
  std::string Finish();

 private:
  bool finished_ = false;
};

}  // namespace testing_support

#endif  // TESTS_IPC_DEBUG_CAPTURE_H_
