// CDialog of the headless UI class library: a window built from a dialog
// template whose modal loop takes its input from the UI driver.
#ifndef PLATFORM_UI_DIALOG_H_
#define PLATFORM_UI_DIALOG_H_

#include <memory>
#include <vector>

#include "platform/ui/cwnd.h"
#include "platform/ui/dialog_template.h"

class CDialog : public CWnd {
 public:
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  ~CDialog() override;

  // Builds the controls from the template, runs OnInitDialog, then hands
  // each input of the UI driver to PreTranslateMessage and, unless handled
  // there, to DispatchMessage, until EndDialog. Answers the EndDialog result;
  // -1 when the template is missing. A driver with no more input cancels.
  virtual INT_PTR DoModal();

  // Ends the modal loop once the current message is handled.
  void EndDialog(int result);

  // The template's default push button: Enter clicks it.
  int GetDefID() const;

  BOOL PreTranslateMessage(MSG* msg) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  UINT m_nIDHelp;  // the template id, as the class library keeps it

 protected:
  // Moves the members into the controls (UpdateData(FALSE)). Answers TRUE
  // to let the default focus be set.
  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();

  CWnd* m_pParentWnd;

  DECLARE_MESSAGE_MAP()

 private:
  // Enter and Escape as the dialog manager treats them; true when handled.
  bool HandleDialogKey(const MSG& msg);
  void CreateControls(const ui::DialogTemplate& dialogTemplate);
  void DestroyControls();

  std::vector<std::unique_ptr<CWnd>> controls_;
  bool ended_ = false;
  int result_ = IDCANCEL;
};

#endif  // PLATFORM_UI_DIALOG_H_
