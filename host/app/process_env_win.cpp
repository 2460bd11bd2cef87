#include <windows.h>

#include <io.h>
#include <stdio.h>
#include <stdlib.h>

#include "host/app/process_env.h"
#include "platform/utf.h"

namespace host {
namespace {

std::wstring Wide(const std::string& text) {
  const std::u16string wide = platform::Utf8ToUtf16(text);
  return std::wstring(wide.begin(), wide.end());
}

std::string Utf8(const std::wstring& wide) {
  return platform::Utf16ToUtf8(std::u16string(wide.begin(), wide.end()));
}

}  // namespace

void SetProcessVariable(const std::string& name, const std::string& value) {
  // Both the process block (GetEnvironmentVariableW) and the C runtime's
  // copy (getenv) are read by the modules.
  SetEnvironmentVariableW(Wide(name).c_str(), Wide(value).c_str());
  _putenv_s(name.c_str(), value.c_str());
}

std::optional<std::string> ProcessVariable(const std::string& name) {
  const std::wstring wideName = Wide(name);
  const DWORD n = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
  if (n == 0) return std::nullopt;
  std::wstring value(n, L'\0');
  const DWORD got = GetEnvironmentVariableW(wideName.c_str(), value.data(), n);
  value.resize(got);
  return Utf8(value);
}

bool StandardErrorIsTerminal() {
  return _isatty(_fileno(stderr)) != 0;
}

}  // namespace host
