#include <string>

#include "broker/broker_run.h"
#include "platform/utf.h"

// POSIX has no single command line, so it is rebuilt by joining argv with
// single spaces and read by the same rules as on Windows.
int main(int argc, char** argv) {
  std::string joined;
  for (int i = 0; i < argc; ++i) {
    if (i > 0) joined += ' ';
    joined += argv[i];
  }
  return broker::RunBroker(platform::Utf8ToUtf16(joined));
}
