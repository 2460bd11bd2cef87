#include <windows.h>

#include <chrono>
#include <string>

#include "host/broker_launcher.h"
#include "ipc/pipe_transport.h"

namespace host {
namespace {

constexpr auto kServeWait = std::chrono::seconds(10);

}  // namespace

int64_t LaunchBroker(const std::filesystem::path& program) {
  const std::u16string value = FreshPipeValue();
  const std::wstring valueW(value.begin(), value.end());
  std::wstring commandLine = L"\"" + program.wstring() + L"\" --ipc=" + valueW + L" --proc=" +
                             std::to_wstring(GetCurrentProcessId());
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return -1;
  }
  CloseHandle(process.hThread);

  const std::u16string name = u"\\\\.\\pipe\\" + value;
  const auto deadline = std::chrono::steady_clock::now() + kServeWait;
  PipeHandle client = kInvalidPipe;
  while (std::chrono::steady_clock::now() < deadline) {
    client = ConnectClientPipe(name);
    // Only the broker started here may answer; a squatter counts as no connect.
    if (client != kInvalidPipe && PipeServerIs(client, process.dwProcessId)) break;
    ClosePipeHandle(client);
    client = kInvalidPipe;
    if (WaitForSingleObject(process.hProcess, 5) == WAIT_OBJECT_0) break;
  }
  CloseHandle(process.hProcess);
  return client == kInvalidPipe ? -1 : static_cast<int64_t>(client);
}

}  // namespace host
