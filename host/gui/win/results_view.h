// The host window's view of the last run: the active document's line, the
// run's counts, a filter list and a text filter over a virtual list view of
// the run's files. The list view asks for the cells in sight only, so a run
// of any size draws as fast as a short one.
#ifndef HOST_GUI_WIN_RESULTS_VIEW_H_
#define HOST_GUI_WIN_RESULTS_VIEW_H_

#include <windows.h>

#include <commctrl.h>

#include <optional>
#include <string>
#include <vector>

#include "host/gui/run_capture.h"
#include "host/gui/run_view.h"

namespace host::gui {

// The child windows' identifiers.
inline constexpr int kDocumentLineId = 200;
inline constexpr int kCountsLineId = 201;
inline constexpr int kFilterListId = 202;
inline constexpr int kTextFilterId = 203;
inline constexpr int kResultsListId = 204;

class ResultsView {
 public:
  // Creates the children of `parent`, empty until a run is shown.
  explicit ResultsView(HWND parent);
  ResultsView(const ResultsView&) = delete;
  ResultsView& operator=(const ResultsView&) = delete;

  // Places the children within the parent's client area.
  void Layout();
  void ShowDocument(const std::wstring& path);
  // Shows `run`'s files, under the filters the person chose.
  void ShowRun(CapturedRun run);
  const CapturedRun* run() const { return run_ ? &*run_ : nullptr; }

  // The parent's WM_COMMAND and WM_NOTIFY from the children; true when
  // handled. `result` is the notification's answer.
  bool OnCommand(int id, UINT code);
  bool OnNotify(NMHDR& header, LRESULT* result);
  // The file the selected row shows; none without a selection.
  std::optional<std::string> SelectedPath() const;
  HWND list() const { return list_; }

 private:
  HWND Child(const wchar_t* windowClass, const wchar_t* text, DWORD style, int id, DWORD exStyle = 0);
  void Refresh();
  void ShowSortMark();
  void FillCell(NMLVDISPINFOW& display) const;
  // The Path column takes what the others leave of the list's width.
  void StretchPathColumn();
  // A path too long for its column loses its middle, not its file name.
  LRESULT CustomDraw(NMLVCUSTOMDRAW& draw) const;

  HWND parent_;
  HWND document_ = nullptr;
  HWND counts_ = nullptr;
  HWND showLabel_ = nullptr;
  HWND filter_ = nullptr;
  HWND findLabel_ = nullptr;
  HWND text_ = nullptr;
  HWND list_ = nullptr;
  std::optional<CapturedRun> run_;
  RunViewQuery query_;
  std::vector<size_t> rows_;  // indexes into the run's files, as shown
};

}  // namespace host::gui

#endif  // HOST_GUI_WIN_RESULTS_VIEW_H_
