/*
 * Puts standard input in binary mode, so a list's bytes arrive unchanged.
 */
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "host/cli/file_list.h"

namespace host {

void StandardInputAsBytes() {
  _setmode(_fileno(stdin), _O_BINARY);
}

}  // namespace host
