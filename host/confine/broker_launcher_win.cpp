/*
 * Starts the broker with CreateProcessW, passing the pipe value and the watched process id on a
 * quoted command line. It keeps the process handle so it can wait on the broker. Destroying the
 * object closes only that handle; the broker keeps running.
 */
#include <windows.h>

#include <string>

#include "host/confine/broker_launcher.h"

namespace host {
namespace {

class WinBrokerProcess final : public BrokerProcess {
 public:
  WinBrokerProcess(HANDLE process, DWORD id) : process_(process), id_(id) {}
  ~WinBrokerProcess() override { CloseHandle(process_); }

  std::uint32_t Id() const override { return id_; }

  bool EndsWithin(std::chrono::milliseconds wait) override {
    // A timeout and a failed wait both count as not ended.
    return WaitForSingleObject(process_, static_cast<DWORD>(wait.count())) == WAIT_OBJECT_0;
  }

 private:
  HANDLE process_;
  DWORD id_;
};

}  // namespace

std::uint32_t CurrentProcessId() {
  return GetCurrentProcessId();
}

std::unique_ptr<BrokerProcess> BrokerProcess::Start(const std::filesystem::path& program,
                                                    const std::u16string& pipeValue, std::uint32_t watched) {
  // Each UTF-16 unit is widened one to one, since wchar_t is 16 bits on Windows.
  const std::wstring valueW(pipeValue.begin(), pipeValue.end());
  std::wstring commandLine =
      L"\"" + program.wstring() + L"\" --ipc=" + valueW + L" --proc=" + std::to_wstring(watched);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  // FALSE means the broker inherits no handles and reaches the host only through the named pipe.
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return nullptr;
  }
  // Only the process handle is kept, for waiting; the thread handle is closed at once.
  CloseHandle(process.hThread);
  return std::make_unique<WinBrokerProcess>(process.hProcess, process.dwProcessId);
}

}  // namespace host
