#include <windows.h>

#include "tests/ipc/debug_capture.h"

namespace testing_support {

namespace {

constexpr DWORD kDebugPrint = 0x40010006;  // DBG_PRINTEXCEPTION_C
std::string g_text;

LONG CALLBACK OnException(EXCEPTION_POINTERS* info) {
  const EXCEPTION_RECORD* record = info->ExceptionRecord;
  if (record->ExceptionCode != kDebugPrint || record->NumberParameters < 2) return EXCEPTION_CONTINUE_SEARCH;
  const auto* text = reinterpret_cast<const char*>(record->ExceptionInformation[1]);
  const auto size = static_cast<std::size_t>(record->ExceptionInformation[0]);
  std::string line(text, size);
  while (!line.empty() && line.back() == '\0') line.pop_back();
  if (line.empty() || line.back() != '\n') line += '\n';
  g_text += line;
  return EXCEPTION_CONTINUE_EXECUTION;
}

PVOID g_handler = nullptr;

}  // namespace

DebugCapture::DebugCapture() {
  g_text.clear();
  g_handler = AddVectoredExceptionHandler(1, OnException);
}

DebugCapture::~DebugCapture() {
  Finish();
}

std::string DebugCapture::Finish() {
  if (finished_) return {};
  finished_ = true;
  RemoveVectoredExceptionHandler(g_handler);
  return g_text;
}

}  // namespace testing_support
