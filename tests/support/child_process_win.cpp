#include <windows.h>

#include <future>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/utf.h"
#include "tests/support/child_process.h"
#include "tests/support/windows_argument.h"

namespace testing_support {
namespace {

std::wstring Widen(const std::string& text) {
  const std::u16string wide = platform::Utf8ToUtf16(text);
  return std::wstring(wide.begin(), wide.end());
}

}  // namespace

std::wstring QuoteWindowsArgument(const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) return arg;
  std::wstring out = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out.push_back(c);
  }
  out.append(backslashes * 2, L'\\');
  out.push_back(L'"');
  return out;
}

// This process as the debugger of one child: the thread that starts the
// child has to be the one that takes its debug events.
struct DebugSession {
  std::mutex lock;
  std::string text;
  std::thread loop;

  void Append(HANDLE process, const OUTPUT_DEBUG_STRING_INFO& info) {
    const size_t unit = info.fUnicode ? 2 : 1;
    std::string raw(static_cast<size_t>(info.nDebugStringLength) * unit, '\0');
    SIZE_T read = 0;
    if (!ReadProcessMemory(process, info.lpDebugStringData, raw.data(), raw.size(), &read)) return;
    std::string line;
    for (size_t i = 0; i + unit <= read; i += unit) {
      if (raw[i] == '\0' && (unit == 1 || raw[i + 1] == '\0')) break;
      line.push_back(raw[i]);
    }
    if (line.empty() || line.back() != '\n') line += '\n';
    const std::lock_guard<std::mutex> hold(lock);
    text += line;
  }

  void Run(std::wstring program, std::wstring commandLine, std::promise<std::pair<HANDLE, DWORD>> started) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, DEBUG_ONLY_THIS_PROCESS,
                        nullptr, nullptr, &startup, &process)) {
      started.set_value({nullptr, 0});
      return;
    }
    CloseHandle(process.hThread);
    HANDLE waitable = nullptr;
    DuplicateHandle(GetCurrentProcess(), process.hProcess, GetCurrentProcess(), &waitable, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    started.set_value({waitable, process.dwProcessId});
    for (;;) {
      DEBUG_EVENT event{};
      if (!WaitForDebugEvent(&event, INFINITE)) break;
      DWORD status = DBG_CONTINUE;
      switch (event.dwDebugEventCode) {
        case CREATE_PROCESS_DEBUG_EVENT:
          if (event.u.CreateProcessInfo.hFile) CloseHandle(event.u.CreateProcessInfo.hFile);
          break;
        case LOAD_DLL_DEBUG_EVENT:
          if (event.u.LoadDll.hFile) CloseHandle(event.u.LoadDll.hFile);
          break;
        case OUTPUT_DEBUG_STRING_EVENT:
          Append(process.hProcess, event.u.DebugString);
          break;
        case EXCEPTION_DEBUG_EVENT:
          if (event.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT) {
            status = DBG_EXCEPTION_NOT_HANDLED;
          }
          break;
        default:
          break;
      }
      ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
      if (event.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT) break;
    }
    CloseHandle(process.hProcess);
  }
};

std::filesystem::path ExecutableDir() {
  std::wstring buffer(32768, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  buffer.resize(length);
  return std::filesystem::path(buffer).parent_path();
}

std::filesystem::path ProgramPath(const std::string& name) {
  return ExecutableDir() / (name + ".exe");
}

int RunChild(const std::filesystem::path& program, const std::vector<std::string>& args) {
  std::wstring commandLine = QuoteWindowsArgument(program.wstring());
  for (const auto& arg : args)
    commandLine += L" " + QuoteWindowsArgument(std::filesystem::path(arg).wstring());
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return -1;
  }
  CloseHandle(process.hThread);
  DWORD exitCode = 0;
  const bool ok = WaitForSingleObject(process.hProcess, INFINITE) == WAIT_OBJECT_0 &&
                  GetExitCodeProcess(process.hProcess, &exitCode);
  CloseHandle(process.hProcess);
  return ok ? static_cast<int>(exitCode) : -1;
}

ChildProcess::~ChildProcess() {
  if (handle_ != -1) {
    Kill();
    Wait(std::chrono::seconds(30));
    CloseHandle(reinterpret_cast<HANDLE>(handle_));
  }
  if (debugger_ && debugger_->loop.joinable()) debugger_->loop.join();
}

bool ChildProcess::StartCapturingDebugOutput(const std::filesystem::path& program, const std::string& tail) {
  debugger_ = std::make_shared<DebugSession>();
  std::promise<std::pair<HANDLE, DWORD>> started;
  auto result = started.get_future();
  debugger_->loop = std::thread(&DebugSession::Run, debugger_.get(), program.wstring(),
                                QuoteWindowsArgument(program.wstring()) + Widen(tail), std::move(started));
  const auto [process, pid] = result.get();
  if (!process) return false;
  handle_ = reinterpret_cast<std::intptr_t>(process);
  pid_ = pid;
  return true;
}

std::string ChildProcess::DebugText() {
  if (!debugger_) return {};
  const std::lock_guard<std::mutex> hold(debugger_->lock);
  return debugger_->text;
}

bool ChildProcess::Start(const std::filesystem::path& program, const std::string& tail,
                         const std::filesystem::path&) {
  std::wstring commandLine = QuoteWindowsArgument(program.wstring()) + Widen(tail);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return false;
  }
  CloseHandle(process.hThread);
  handle_ = reinterpret_cast<std::intptr_t>(process.hProcess);
  pid_ = process.dwProcessId;
  return true;
}

int ChildProcess::Wait(std::chrono::milliseconds timeout) {
  if (handle_ == -1) return -1;
  const HANDLE process = reinterpret_cast<HANDLE>(handle_);
  const DWORD woke = WaitForSingleObject(process, static_cast<DWORD>(timeout.count()));
  if (woke == WAIT_TIMEOUT) return kStillRunning;
  DWORD exitCode = 0;
  if (woke != WAIT_OBJECT_0 || !GetExitCodeProcess(process, &exitCode)) return -1;
  return static_cast<int>(exitCode);
}

void ChildProcess::Kill() {
  if (handle_ != -1) TerminateProcess(reinterpret_cast<HANDLE>(handle_), 99);
}

}  // namespace testing_support
