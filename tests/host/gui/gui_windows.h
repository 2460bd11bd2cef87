// Driving another process's real windows the way a person's actions reach
// them: window messages to controls found by class and id, waits on what
// the screen shows (with deadlines, never bare sleeps), and pictures of the
// virtual display kept as test artifacts.
#ifndef TESTS_HOST_GUI_GUI_WINDOWS_H_
#define TESTS_HOST_GUI_GUI_WINDOWS_H_

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace gui_test {

inline constexpr std::chrono::milliseconds kDeadline{60000};

// Polls `condition` until it holds or `timeout` passes; answers the last result.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = kDeadline);

// The first visible top-level window of process `pid` that `match` accepts,
// waited for; null when none appeared in time.
HWND WaitForWindow(DWORD pid, const std::function<bool(HWND)>& match,
                   std::chrono::milliseconds timeout = kDeadline);

std::wstring ClassOf(HWND window);
std::wstring TextOf(HWND window);
bool IsDialogWindow(HWND window);  // the dialog manager's class, #32770
// The longest static text of a message box: its message.
std::wstring MessageBoxText(HWND box);

// Sends and waits for the other process to handle it; false when it hung.
bool Send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
bool Click(HWND dialog, int id);
bool SetText(HWND window, const std::wstring& text);
bool IsChecked(HWND dialog, int id);

// A PNG of the whole virtual display, taken with ImageMagick's import (a
// Linux program Wine starts directly), in the folder VERILUNE_ARTIFACTS_DIR
// names. Answers the file once it is complete; empty on failure.
std::filesystem::path Screenshot(const std::string& name);

std::wstring Wide(const std::string& utf8);

}  // namespace gui_test

#endif  // TESTS_HOST_GUI_GUI_WINDOWS_H_
