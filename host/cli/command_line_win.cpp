/*
 * Rebuilds the arguments as UTF-8 from the wide command line, and switches the console to UTF-8
 * output for the run, giving its page back at exit.
 */
#include <windows.h>

#include <shellapi.h>

#include <cstdlib>

#include "host/cli/command_line.h"
#include "platform/utf.h"

namespace host {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  // If the wide line cannot be split, the narrow `argv` is used instead.
  if (wide == nullptr) return std::vector<std::string>(argv + 1, argv + argc);
  std::vector<std::string> args;
  for (int i = 1; i < count; ++i)
    args.push_back(platform::Utf16ToUtf8(reinterpret_cast<const char16_t*>(wide[i])));
  LocalFree(wide);
  return args;
}

void PrintUtf8ToConsole() {
  // The console outlives the program; give it back its own code page.
  static const UINT previous = GetConsoleOutputCP();
  // A page of zero means the query failed; a page already UTF-8 needs no change and no restore.
  if (previous == 0 || previous == CP_UTF8) return;
  if (SetConsoleOutputCP(CP_UTF8)) std::atexit([] { SetConsoleOutputCP(previous); });
}

}  // namespace host
