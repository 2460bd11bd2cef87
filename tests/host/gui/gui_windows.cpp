/*
 * Helpers that drive windows with messages capped at 20 seconds against a hung receiver, and that
 * wait on visible state by polling every 20 ms until a deadline. WaitUntil underlies the waits
 * here: WaitForWindow re-enumerates top-level windows on each poll, and Screenshot polls for its
 * file. Click and SetText go through Send.
 */
#include "tests/host/gui/gui_windows.h"

#include <cstdlib>
#include <fstream>
#include <thread>

namespace gui_test {
namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kPoll{20};
constexpr UINT kSendTimeoutMs = 20000;

// State for one EnumWindows pass: the owner to match, a predicate borrowed from WaitForWindow's
// caller, and the first hit.
struct Search {
  DWORD pid;
  const std::function<bool(HWND)>* match;
  HWND found = nullptr;
};

BOOL CALLBACK Visit(HWND window, LPARAM lParam) {
  auto* search = reinterpret_cast<Search*>(lParam);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  // Returning TRUE keeps enumerating; FALSE stops at the first visible window of the process that
  // the predicate accepts.
  if (owner != search->pid || !IsWindowVisible(window) || !(*search->match)(window)) return TRUE;
  search->found = window;
  return FALSE;
}

struct Longest {
  std::wstring text;
};

BOOL CALLBACK VisitStatic(HWND child, LPARAM lParam) {
  auto* longest = reinterpret_cast<Longest*>(lParam);
  if (_wcsicmp(ClassOf(child).c_str(), L"Static") != 0) return TRUE;
  const std::wstring text = TextOf(child);
  if (text.size() > longest->text.size()) longest->text = text;
  return TRUE;
}

}  // namespace

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  // The condition runs before the deadline check, so a zero timeout still tries once; a 60 s
  // deadline allows at most about 3000 tries.
  for (;;) {
    if (condition()) return true;
    if (Clock::now() >= end) return false;
    std::this_thread::sleep_for(kPoll);
  }
}

HWND WaitForWindow(DWORD pid, const std::function<bool(HWND)>& match, std::chrono::milliseconds timeout) {
  HWND found = nullptr;
  WaitUntil(
      [&] {
        // A fresh Search on each try, so no hit carries over; found ends null when the last try
        // failed.
        Search search{pid, &match};
        EnumWindows(&Visit, reinterpret_cast<LPARAM>(&search));
        found = search.found;
        return found != nullptr;
      },
      timeout);
  return found;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[256] = {};
  GetClassNameW(window, name, 256);
  return name;
}

std::wstring TextOf(HWND window) {
  // WM_GETTEXT reaches another process's controls, edits included.
  std::wstring text(4096, L'\0');
  DWORD_PTR copied = 0;
  // The size passed counts the NUL, so text is cut at 4095 characters; copied excludes the NUL and
  // trims the string.
  if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                           SMTO_ABORTIFHUNG, kSendTimeoutMs, &copied)) {
    // A hung or failed send looks the same as empty text.
    return {};
  }
  text.resize(copied);
  return text;
}

bool IsDialogWindow(HWND window) {
  return ClassOf(window) == L"#32770";
}

std::wstring MessageBoxText(HWND box) {
  Longest longest;
  EnumChildWindows(box, &VisitStatic, reinterpret_cast<LPARAM>(&longest));
  return longest.text;
}

bool Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  // A null window, as GetDlgItem gives for an unknown id, answers false without sending.
  return window != nullptr &&
         SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, kSendTimeoutMs, &result) != 0;
}

bool Click(HWND dialog, int id) {
  return Send(GetDlgItem(dialog, id), BM_CLICK);
}

bool SetText(HWND window, const std::wstring& text) {
  return Send(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

bool IsChecked(HWND dialog, int id) {
  DWORD_PTR state = 0;
  // False both when the send fails and for any state but checked, indeterminate included.
  return SendMessageTimeoutW(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs,
                             &state) != 0 &&
         state == BST_CHECKED;
}

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  // The first pass, with no buffer, measures the characters; the second converts into a string of
  // that size.
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
  return wide;
}

std::filesystem::path Screenshot(const std::string& name) {
  const char* folder = std::getenv("VERILUNE_ARTIFACTS_DIR");
  // Only an absolute Linux folder is used, and unset or relative gives an empty path. For example,
  // folder /tmp/a and name x give /tmp/a/x.png, seen here as Z:\tmp\a\x.png.
  if (folder == nullptr || folder[0] != '/') return {};
  // Paths on the Linux side, and the same file as Wine shows it (drive Z:).
  const std::string target = std::string(folder) + "/" + name + ".png";
  const std::string partial = target + ".part";
  const std::filesystem::path seen = std::filesystem::path("Z:" + target).make_preferred();
  std::filesystem::create_directories(seen.parent_path());
  std::error_code ignored;
  // An older picture is removed first, so the wait below cannot find it in place of the new one.
  std::filesystem::remove(seen, ignored);
  // Written aside and renamed, so the file appears only once complete.
  std::wstring command = Wide("Z:\\bin\\sh -c \"import -window root png:'" + partial + "' && mv '" + partial +
                              "' '" + target + "'\"");
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    return {};
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  // A Linux child's exit is not reported to Wine: the finished file is.
  if (!WaitUntil([&] { return std::filesystem::exists(seen); })) return {};
  return seen;
}

}  // namespace gui_test
