/*
 * Tells on Windows whether a stdio stream's descriptor refers to a character device.
 */
#include <io.h>

#include "host/cli/terminal_text.h"

namespace host {

bool IsTerminal(std::FILE* stream) {
  return _isatty(_fileno(stream)) != 0;
}

}  // namespace host
