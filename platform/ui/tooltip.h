// CToolTipCtrl of the headless UI class library: tips registered per
// control, shown through the UI driver when the mouse rests on a control.
#ifndef PLATFORM_UI_TOOLTIP_H_
#define PLATFORM_UI_TOOLTIP_H_

#include <string>
#include <vector>

#include "platform/ui/cwnd.h"

class CToolTipCtrl : public CWnd {
 public:
  CToolTipCtrl();
  ~CToolTipCtrl() override;

  BOOL Create(CWnd* parent, DWORD style = 0);
  void Activate(BOOL activate);
  // Answers the previous maximum width (-1: none set).
  int SetMaxTipWidth(int width);
  int GetMaxTipWidth() const;
  // Registers `text` as the tip of window `window`.
  BOOL AddTool(CWnd* window, const char* text);
  int GetToolCount() const;
  // The tip of `window`; empty when it has none.
  void GetText(std::string& text, CWnd* window) const;
  // Lets the tooltip see a message: a mouse move over a tool shows its tip.
  void RelayEvent(MSG* msg);

  BOOL IsCreated() const { return parent_ != nullptr; }
  BOOL IsActive() const { return active_; }

 private:
  struct Tool {
    HWND window;
    std::string text;
  };
  CWnd* parent_ = nullptr;
  bool active_ = false;
  int maxWidth_ = -1;
  std::vector<Tool> tools_;
};

#endif  // PLATFORM_UI_TOOLTIP_H_
