#include <windows.h>

#include "tests/support/child_process.h"

namespace testing_support {
namespace {

// Quotes one argument by the rules CommandLineToArgvW reads back.
std::wstring Quote(const std::wstring& arg) {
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

}  // namespace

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
  std::wstring commandLine = Quote(program.wstring());
  for (const auto& arg : args) commandLine += L" " + Quote(std::filesystem::path(arg).wstring());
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
}

bool ChildProcess::Start(const std::filesystem::path& program, const std::string& tail,
                         const std::filesystem::path&) {
  std::wstring wideTail(tail.size(), L'\0');
  const int units = MultiByteToWideChar(CP_UTF8, 0, tail.data(), static_cast<int>(tail.size()),
                                        wideTail.data(), static_cast<int>(wideTail.size()));
  wideTail.resize(units > 0 ? static_cast<size_t>(units) : 0);
  std::wstring commandLine = Quote(program.wstring()) + wideTail;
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
