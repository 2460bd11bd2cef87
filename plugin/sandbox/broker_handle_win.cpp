#include <windows.h>

#include "plugin/sandbox/broker_handle.h"

namespace sandboxbroker {
namespace {

constexpr wchar_t kVariable[] = L"VANTREL_BROKER_PIPE";

}  // namespace

std::optional<std::u16string> ReadPublishedChannel() {
  wchar_t buffer[32] = {};
  const DWORD length = GetEnvironmentVariableW(kVariable, buffer, 32);
  if (length < 1 || length > 31) return std::nullopt;
  return std::u16string(reinterpret_cast<const char16_t*>(buffer), length);
}

void PublishChannel(const std::u16string& text) {
  SetEnvironmentVariableW(kVariable, reinterpret_cast<const wchar_t*>(text.c_str()));
}

ipc::PipeHandle DuplicateChannelHandle(uint64_t value) {
  HANDLE duplicate = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), reinterpret_cast<HANDLE>(static_cast<uintptr_t>(value)),
                       GetCurrentProcess(), &duplicate, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
    return ipc::kInvalidPipe;
  }
  // Pseudo handles and handles of other kinds duplicate too; only a pipe end
  // can be the published channel.
  if (GetFileType(duplicate) != FILE_TYPE_PIPE) {
    CloseHandle(duplicate);
    return ipc::kInvalidPipe;
  }
  return reinterpret_cast<ipc::PipeHandle>(duplicate);
}

void AllowAnyForegroundWindow() {
  AllowSetForegroundWindow(ASFW_ANY);
}

}  // namespace sandboxbroker
