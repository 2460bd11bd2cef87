/*
 * On POSIX, `argv` past the program's name is used as is, and the console needs no setup.
 */
#include "host/cli/command_line.h"

namespace host {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

void PrintUtf8ToConsole() {}

}  // namespace host
