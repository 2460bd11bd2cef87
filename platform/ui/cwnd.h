// CCmdTarget, CWnd, message maps and dialog data exchange of the headless
// UI class library. A window is state: its text, check, enabled and visible
// flags, and for a progress bar its range and position. Every change is
// shown to the UI driver.
#ifndef PLATFORM_UI_CWND_H_
#define PLATFORM_UI_CWND_H_

#include <memory>
#include <string>

#include "platform/ui/win_types.h"

class CCmdTarget;
class CWnd;
class CDataExchange;

using AFX_PMSG = void (CCmdTarget::*)();

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;
  UINT nCode;
  UINT nID;
  AFX_PMSG pfn;
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

#define DECLARE_MESSAGE_MAP()                   \
 protected:                                     \
  static const AFX_MSGMAP* GetThisMessageMap(); \
  const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)        \
  const AFX_MSGMAP* theClass::GetMessageMap() const { \
    return GetThisMessageMap();                       \
  }                                                   \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {   \
    using ThisClass [[maybe_unused]] = theClass;      \
    using TheBaseClass = baseClass;                   \
    static const AFX_MSGMAP_ENTRY kEntries[] = {
#define END_MESSAGE_MAP()                                                          \
  { 0, 0, 0, nullptr }                                                             \
  }                                                                                \
  ;                                                                                \
  static const AFX_MSGMAP kMap = {&TheBaseClass::GetThisMessageMap, &kEntries[0]}; \
  return &kMap;                                                                    \
  }

// A button click (WM_COMMAND with BN_CLICKED) from control `id`.
#define ON_BN_CLICKED(id, memberFxn)              \
  {WM_COMMAND, BN_CLICKED, static_cast<UINT>(id), \
   static_cast<AFX_PMSG>(static_cast<void (ThisClass::*)()>(memberFxn))},
// A command `id` (a menu item or a button; BN_CLICKED is notification 0).
#define ON_COMMAND(id, memberFxn) ON_BN_CLICKED(id, memberFxn)

class CObject {
 public:
  virtual ~CObject() = default;
};

class CCmdTarget : public CObject {
 public:
  // Finds the handler for (message, code, id) along this class's maps, most
  // derived first, and runs it; false when none handles it.
  BOOL OnCmdMsg(UINT message, UINT code, UINT id);

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;
};

namespace ui {
struct WindowState;
}

class CWnd : public CCmdTarget {
 public:
  CWnd();
  ~CWnd() override;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = nullptr;

  // This module's window with handle `window`, or null.
  static CWnd* FromHandle(HWND window);

  int GetDlgCtrlID() const;
  CWnd* GetDlgItem(int id) const;
  CWnd* GetParent() const;

  // Both answer the previous state as Win32 does: EnableWindow whether the
  // window was disabled, ShowWindow whether it was visible.
  BOOL EnableWindow(BOOL enable = TRUE);
  BOOL IsWindowEnabled() const;
  BOOL ShowWindow(int cmdShow);
  BOOL IsWindowVisible() const;

  void SetWindowText(const char* text);
  void GetWindowText(std::string& text) const;
  int GetWindowTextLength() const;
  void SetDlgItemText(int id, const char* text);
  int GetDlgItemText(int id, std::string& text) const;
  void CheckDlgButton(int id, UINT check);
  UINT IsDlgButtonChecked(int id) const;

  // Handles BM_GETCHECK/BM_SETCHECK, WM_SETTEXT, PBM_SETRANGE32, PBM_SETPOS,
  // PBM_GETPOS and PBM_GETRANGE on controls; the rest goes to WindowProc.
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

  // A message box owned by this window, through the UI driver. A null
  // caption is the application's title.
  int MessageBox(const char* text, const char* caption = nullptr, UINT type = MB_OK);

  // Controls to members (TRUE) or members to controls (FALSE).
  BOOL UpdateData(BOOL saveAndValidate = TRUE);

  // Every message the modal loop takes for this window passes here first;
  // TRUE means it was handled and is not dispatched.
  virtual BOOL PreTranslateMessage(MSG* msg);

  // The window's message handling; DispatchMessage lands here.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

  // Makes this object the window `window` of this module, or forgets it.
  void Attach(HWND window);
  void Detach();

  // The stand-in's window state (for the library and its tests).
  ui::WindowState& State() const { return *state_; }

 protected:
  virtual void DoDataExchange(CDataExchange* dx);
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);

 private:
  std::unique_ptr<ui::WindowState> state_;
};

class CDataExchange {
 public:
  CDataExchange(CWnd* dlgWnd, BOOL saveAndValidate)
      : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dlgWnd) {}
  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;
};

// Text of control `id` with `value`.
void DDX_Text(CDataExchange* dx, int id, std::string& value);
// Check state of check box `id` with `value` (0 or 1).
void DDX_Check(CDataExchange* dx, int id, int& value);

#endif  // PLATFORM_UI_CWND_H_
