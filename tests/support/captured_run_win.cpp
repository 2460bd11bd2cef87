#include <windows.h>

#include "tests/support/captured_run.h"
#include "tests/support/utf8_path.h"
#include "tests/support/windows_argument.h"

namespace testing_support {
namespace {

HANDLE OpenForChild(const std::filesystem::path& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, disposition,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

int RunToFiles(const std::filesystem::path& program, const std::vector<std::string>& args,
               const std::filesystem::path& outFile, const std::filesystem::path& errFile) {
  std::wstring commandLine = QuoteWindowsArgument(program.wstring());
  for (const std::string& arg : args) commandLine += L" " + QuoteWindowsArgument(PathFromUtf8(arg).wstring());
  HANDLE in = OpenForChild(L"NUL", GENERIC_READ, OPEN_EXISTING);
  HANDLE out = OpenForChild(outFile, GENERIC_WRITE, CREATE_ALWAYS);
  HANDLE err = OpenForChild(errFile, GENERIC_WRITE, CREATE_ALWAYS);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      nullptr, &startup, &process);
  for (HANDLE h : {in, out, err}) {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  if (!started) return -1;
  CloseHandle(process.hThread);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  const BOOL got = GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  return got ? static_cast<int>(code) : -1;
}

}  // namespace testing_support
