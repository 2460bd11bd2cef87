/*
 * Tells on POSIX whether a stdio stream's descriptor is a terminal.
 */
#include <unistd.h>

#include "host/cli/terminal_text.h"

namespace host {

bool IsTerminal(std::FILE* stream) {
  return isatty(fileno(stream)) == 1;
}

}  // namespace host
