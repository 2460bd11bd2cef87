#include <windows.h>

#include <string_view>

#include "broker/broker_run.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  static_assert(sizeof(wchar_t) == sizeof(char16_t));
  const auto* commandLine = reinterpret_cast<const char16_t*>(GetCommandLineW());
  return broker::RunBroker(std::u16string_view(commandLine));
}
