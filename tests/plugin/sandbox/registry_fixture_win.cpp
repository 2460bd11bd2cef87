#include <windows.h>

#include <string>

#include "tests/plugin/sandbox/registry_fixture.h"

namespace testing_support {
namespace {

const wchar_t* W(const std::u16string& text) {
  return reinterpret_cast<const wchar_t*>(text.c_str());
}

}  // namespace

ScopedTestRegistry::ScopedTestRegistry() {
  const std::string unique = std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount64());
  key_ = u"Software\\Vantrel\\VeriluneTest-" + std::u16string(unique.begin(), unique.end());
}

ScopedTestRegistry::~ScopedTestRegistry() {
  RegDeleteTreeW(HKEY_CURRENT_USER, W(key_));
}

void ScopedTestRegistry::SetRaw(const std::u16string& name, uint32_t type, const std::u16string& text,
                                bool withTerminator) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, W(key_), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return;
  }
  // A buffer with a non-zero unit after the text, so Wine cannot quietly
  // supply the missing terminator from the caller's memory.
  std::u16string buffer = text + u"X";
  const auto bytes = static_cast<DWORD>((text.size() + (withTerminator ? 1 : 0)) * sizeof(char16_t));
  if (withTerminator) buffer = text + std::u16string(1, u'\0');
  RegSetValueExW(key, W(name), 0, type, reinterpret_cast<const BYTE*>(buffer.c_str()), bytes);
  RegCloseKey(key);
}

}  // namespace testing_support
