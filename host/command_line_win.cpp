/*
 * Gives the program its arguments as UTF-8, taken from the wide command line, or from the narrow
 * argv when the wide one cannot be split. It also switches console output to UTF-8 for the rest of
 * the run.
 */
#include <windows.h>

#include <shellapi.h>

#include <cstdlib>

#include "host/command_line.h"

namespace host {
namespace {

std::string Utf8(const wchar_t* wide) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  // The count includes the terminator, so 1 means an empty string and 0 means a failed conversion;
  // both give empty text.
  if (n <= 1) return {};
  std::string text(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), n, nullptr, nullptr);
  text.pop_back();  // the terminator
  return text;
}

}  // namespace

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return std::vector<std::string>(argv + 1, argv + argc);
  std::vector<std::string> args;
  // Starting at 1 skips the program name, as the narrow fallback does with argv + 1.
  for (int i = 1; i < count; ++i) args.push_back(Utf8(wide[i]));
  LocalFree(wide);
  return args;
}

void PrintUtf8ToConsole() {
  // The console outlives the program; give it back its own code page.
  static const UINT previous = GetConsoleOutputCP();
  if (previous == 0 || previous == CP_UTF8) return;
  if (SetConsoleOutputCP(CP_UTF8)) std::atexit([] { SetConsoleOutputCP(previous); });
}

}  // namespace host
