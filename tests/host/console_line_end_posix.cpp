/*
 * On this platform a printed '\n' reaches a pipe unchanged, so LF alone ends a line.
 */
#include "tests/host/console_line_end.h"

namespace e2e {

const char* ConsoleLineEnd() {
  return "\n";
}

}  // namespace e2e
