/*
 * Builds the host window's results area and keeps it in step with the person's filters and sort: a
 * document line, a counts line, a filter drop-down and a path text box sit above an owner-data
 * list view of the run's files. ShowRun stores the run, and Refresh works out rows_, the indexes
 * into run_->files that ViewRows picks under query_. Refresh then resets the list's item count, so
 * the list view asks FillCell for each cell it shows. The parent passes its WM_COMMAND to
 * OnCommand and its WM_NOTIFY to OnNotify; a filter choice, typing and a column click each change
 * query_ and call Refresh. Layout places the children in 96-dpi logical units scaled to the
 * window's dpi, then stretches the Path column.
 */
#include "host/gui/win/results_view.h"

#include <algorithm>

#include "host/gui/win/wide_text.h"

namespace host::gui {
namespace {

// Logical widths at 96 dpi, one per RunColumn in column order. Index 0 is the Path column:
// StretchPathColumn resizes it and uses half of its width as the least it may take.
constexpr int kColumnWidths[kRunColumns] = {360, 60, 80, 70, 240};

// Reads the horizontal dpi from the window's device context. It answers 96, the unscaled value,
// when no DC is got or the device reports zero or less, so MulDiv(x, dpi, 96) never scales by a
// non-positive factor.
int DotsPerInch(HWND window) {
  HDC dc = GetDC(window);
  const int dpi = dc != nullptr ? GetDeviceCaps(dc, LOGPIXELSX) : 96;
  if (dc != nullptr) ReleaseDC(window, dc);
  return dpi > 0 ? dpi : 96;
}

}  // namespace

ResultsView::ResultsView(HWND parent) : parent_(parent) {
  // Every child starts as a 10x10 window at the origin; the Layout call at the end of the
  // constructor gives each its real place.
  document_ = Child(L"STATIC", L"", SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, kDocumentLineId);
  counts_ = Child(L"STATIC", L"", SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, kCountsLineId);
  // The & marks the label's mnemonic letter. The labels take id -1 because no command is ever read
  // from them.
  showLabel_ = Child(L"STATIC", L"&Show:", SS_LEFT | SS_CENTERIMAGE, -1);
  filter_ = Child(WC_COMBOBOXW, L"", CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL, kFilterListId);
  findLabel_ = Child(L"STATIC", L"&Find in path:", SS_LEFT | SS_CENTERIMAGE, -1);
  text_ = Child(WC_EDITW, L"", ES_AUTOHSCROLL | WS_TABSTOP, kTextFilterId, WS_EX_CLIENTEDGE);
  list_ = Child(WC_LISTVIEWW, L"",
                LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_TABSTOP | WS_BORDER,
                kResultsListId);
  // Entries are added in RunFilter order, so a drop-down index is the RunFilter value that
  // OnCommand casts it back to.
  for (size_t i = 0; i < kRunFilters; ++i) {
    SendMessageW(filter_, CB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(Wide(FilterTitle(static_cast<RunFilter>(i))).c_str()));
  }
  // Choosing entry 0 keeps the drop-down from starting blank.
  SendMessageW(filter_, CB_SETCURSEL, 0, 0);
  if (list_ != nullptr) {
    ListView_SetExtendedListViewStyle(list_, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_LABELTIP);
    const int dpi = DotsPerInch(parent_);
    for (size_t i = 0; i < kRunColumns; ++i) {
      std::wstring title = Wide(ColumnTitle(static_cast<RunColumn>(i)));
      LVCOLUMNW column{};
      column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
      // pszText points into the local wstring, which lives until the end of the iteration, after
      // the insert message has copied it.
      column.pszText = title.data();
      // Example: at 144 dpi the 360-unit Path width becomes MulDiv(360, 144, 96) = 540 pixels.
      column.cx = MulDiv(kColumnWidths[i], dpi, 96);
      column.iSubItem = static_cast<int>(i);
      SendMessageW(list_, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    }
  }
  // Stays until the first ShowRun, when Refresh writes the run's counts over it.
  SetWindowTextW(counts_, L"No run yet. Drop a PDF file or a folder here to check it.");
  Layout();
}

// Gives every child WS_CHILD | WS_VISIBLE, `id` as its control identifier through the HMENU slot,
// and the stock GUI font. It answers null when creation fails; Layout's place skips null children.
HWND ResultsView::Child(const wchar_t* windowClass, const wchar_t* text, DWORD style, int id, DWORD exStyle) {
  const HWND child =
      CreateWindowExW(exStyle, windowClass, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, parent_,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  if (child != nullptr)
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
  return child;
}

// Stacks the document line, then the counts line, then one row with the Show label, the filter,
// the Find label and the text box, and below them the list filling the rest. Example at 192 dpi:
// the margin is 16 and a line is 36, so y runs 16, 60, 108 and reaches 170, and the list's height
// is area.bottom - 16 - 170.
void ResultsView::Layout() {
  RECT area{};
  GetClientRect(parent_, &area);
  const int dpi = DotsPerInch(parent_);
  auto px = [dpi](int logical) { return MulDiv(logical, dpi, 96); };
  const int margin = px(8);
  const int line = px(18);
  const int field = px(23);
  // Clamped at zero when the client area is narrower than its two margins.
  const int width = std::max<int>(0, area.right - 2 * margin);
  // All seven children move in one batch and repaint once. If DeferWindowPos fails it answers
  // null, and from then on place skips every later move and EndDeferWindowPos is not called.
  HDWP places = BeginDeferWindowPos(7);
  auto place = [&](HWND child, int x, int y, int cx, int cy) {
    if (child != nullptr && places != nullptr)
      places = DeferWindowPos(places, child, nullptr, x, y, std::max(cx, 0), std::max(cy, 0), SWP_NOZORDER);
  };
  int y = margin;
  place(document_, margin, y, width, line);
  y += line + px(4);
  place(counts_, margin, y, width, line);
  y += line + px(6);
  const int showWidth = px(36);
  const int filterWidth = px(170);
  const int findWidth = px(76);
  int x = margin;
  place(showLabel_, x, y, showWidth, field);
  x += showWidth;
  // A drop-down list's height includes its open list.
  place(filter_, x, y, filterWidth, px(160));
  x += filterWidth + px(16);
  place(findLabel_, x, y, findWidth, field);
  x += findWidth;
  // The text box takes whatever is left up to the right margin; on a narrow window that is
  // negative, and place clamps it to zero.
  place(text_, x, y, area.right - margin - x, field);
  y += field + px(8);
  place(list_, margin, y, width, area.bottom - margin - y);
  if (places != nullptr) EndDeferWindowPos(places);
  // Runs after EndDeferWindowPos, so it reads the list's new width.
  StretchPathColumn();
}

// The Path width is the list's client width minus columns 1 to 4 and minus a scroll bar's width,
// which is reserved whether or not a bar shows. It never drops below half its logical width.
// Example at 96 dpi: a 900-pixel client, others of 60+80+70+240 = 450 and a 17-pixel bar give 433;
// a 500-pixel client would give 33, so the column takes the least, 180.
void ResultsView::StretchPathColumn() {
  RECT inside{};
  if (list_ == nullptr || !GetClientRect(list_, &inside)) return;
  int others = 0;
  for (size_t i = 1; i < kRunColumns; ++i) others += ListView_GetColumnWidth(list_, static_cast<int>(i));
  const int width = inside.right - others - GetSystemMetrics(SM_CXVSCROLL);
  const int least = MulDiv(kColumnWidths[0] / 2, DotsPerInch(parent_), 96);
  ListView_SetColumnWidth(list_, 0, std::max(width, least));
}

// Asks for item and then sub-item notifications, but paints only the Path cell itself and leaves
// every other cell, and any row outside rows_, to the list's default drawing. The cell is filled
// with the highlight colour when the list has focus, with button face when the selection shows
// without focus, and with the window colour otherwise. CDRF_SKIPDEFAULT then keeps the list from
// drawing over it.
LRESULT ResultsView::CustomDraw(NMLVCUSTOMDRAW& draw) const {
  switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
      return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
      break;
    default:
      return CDRF_DODEFAULT;
  }
  const int row = static_cast<int>(draw.nmcd.dwItemSpec);
  if (draw.iSubItem != 0 || !run_ || row < 0 || static_cast<size_t>(row) >= rows_.size())
    return CDRF_DODEFAULT;
  RECT cell{};
  // Sub-item 0's LVIR_LABEL rectangle: the Path cell's text area.
  if (!ListView_GetSubItemRect(list_, row, 0, LVIR_LABEL, &cell)) return CDRF_DODEFAULT;
  const bool selected = (ListView_GetItemState(list_, row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
  const bool focused = GetFocus() == list_;
  const int back = selected ? (focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE) : COLOR_WINDOW;
  const int fore = selected && focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT;
  HDC dc = draw.nmcd.hdc;
  FillRect(dc, &cell, GetSysColorBrush(back));
  // The same CellText that FillCell uses, so only the ellipsis placement differs from default
  // drawing.
  std::wstring text = Wide(CellText(run_->files[rows_[static_cast<size_t>(row)]].record, RunColumn::kPath));
  const COLORREF oldText = SetTextColor(dc, GetSysColor(fore));
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  // Leaves a 2-logical-pixel gap at each side of the cell.
  InflateRect(&cell, -MulDiv(2, DotsPerInch(parent_), 96), 0);
  DrawTextW(dc, text.data(), static_cast<int>(text.size()), &cell,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_PATH_ELLIPSIS);
  // The DC belongs to the list's own painting, so its text colour and background mode are put
  // back.
  SetBkMode(dc, oldMode);
  SetTextColor(dc, oldText);
  return CDRF_SKIPDEFAULT;
}

void ResultsView::ShowDocument(const std::wstring& path) {
  SetWindowTextW(document_, path.empty() ? L"No document is open. File > Open... opens one."
                                         : (L"Active document: " + path).c_str());
}

void ResultsView::ShowRun(CapturedRun run) {
  // The run is taken by value and moved in, so the view keeps its own copy.
  run_ = std::move(run);
  Refresh();
}

void ResultsView::Refresh() {
  // Does nothing before the first run, which keeps the hint text in place.
  if (!run_) return;
  rows_ = ViewRows(run_->files, query_);
  SetWindowTextW(counts_, Wide(CountsText(run_->summary, run_->files.size(), rows_.size())).c_str());
  // The selection named rows of the old view.
  ListView_SetItemState(list_, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  // An owner-data list holds no rows of its own; the new count only tells it how many rows to ask
  // FillCell for.
  ListView_SetItemCountEx(list_, static_cast<int>(rows_.size()), 0);
  // Rows whose number did not change may still show other files, so the whole list is repainted.
  InvalidateRect(list_, nullptr, TRUE);
  ShowSortMark();
}

// Clears both sort arrows from every header item, then marks only the sorted column, up or down. A
// header item that cannot be read is skipped.
void ResultsView::ShowSortMark() {
  const HWND header = ListView_GetHeader(list_);
  for (size_t i = 0; i < kRunColumns; ++i) {
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    if (!Header_GetItem(header, static_cast<int>(i), &item)) continue;
    item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
    if (query_.sorted && static_cast<size_t>(query_.sortColumn) == i)
      item.fmt |= query_.descending ? HDF_SORTDOWN : HDF_SORTUP;
    Header_SetItem(header, static_cast<int>(i), &item);
  }
}

bool ResultsView::OnCommand(int id, UINT code) {
  if (id == kFilterListId && code == CBN_SELCHANGE) {
    // A failed CB_GETCURSEL answers CB_ERR, which is negative; the filter then stays as it was,
    // but the view still refreshes.
    const LRESULT chosen = SendMessageW(filter_, CB_GETCURSEL, 0, 0);
    if (chosen >= 0 && static_cast<size_t>(chosen) < kRunFilters)
      query_.filter = static_cast<RunFilter>(chosen);
    Refresh();
    return true;
  }
  // EN_CHANGE comes on every keystroke, so the list narrows while the person types.
  if (id == kTextFilterId && code == EN_CHANGE) {
    query_.text = Narrow(WindowText(text_));
    Refresh();
    return true;
  }
  return false;
}

void ResultsView::FillCell(NMLVDISPINFOW& display) const {
  LVITEMW& item = display.item;
  // Only text requests with a usable buffer are answered. The buffer is emptied first, so a row or
  // column out of range shows blank.
  if ((item.mask & LVIF_TEXT) == 0 || item.pszText == nullptr || item.cchTextMax <= 0) return;
  item.pszText[0] = L'\0';
  if (!run_ || item.iItem < 0 || static_cast<size_t>(item.iItem) >= rows_.size() || item.iSubItem < 0 ||
      static_cast<size_t>(item.iSubItem) >= kRunColumns) {
    return;
  }
  const reports::FileRecord& record = run_->files[rows_[static_cast<size_t>(item.iItem)]].record;
  const std::wstring text = Wide(CellText(record, static_cast<RunColumn>(item.iSubItem)));
  // lstrcpynW cuts the text to cchTextMax characters, counting the terminator.
  lstrcpynW(item.pszText, text.c_str(), item.cchTextMax);
}

bool ResultsView::OnNotify(NMHDR& header, LRESULT* result) {
  // Notifications from other children answer false, so the parent can handle them.
  if (header.hwndFrom != list_) return false;
  *result = 0;
  switch (header.code) {
    case LVN_GETDISPINFOW:
      FillCell(reinterpret_cast<NMLVDISPINFOW&>(header));
      return true;
    case NM_CUSTOMDRAW:
      *result = CustomDraw(reinterpret_cast<NMLVCUSTOMDRAW&>(header));
      return true;
    case LVN_COLUMNCLICK: {
      const auto& click = reinterpret_cast<const NMLISTVIEW&>(header);
      // A click outside the known columns is still consumed, and the sort stays unchanged.
      if (click.iSubItem < 0 || static_cast<size_t>(click.iSubItem) >= kRunColumns) return true;
      const auto column = static_cast<RunColumn>(click.iSubItem);
      // The first click sorts up, the next down, and so on.
      query_.descending = query_.sorted && query_.sortColumn == column && !query_.descending;
      query_.sorted = true;
      query_.sortColumn = column;
      Refresh();
      return true;
    }
    default:
      return false;
  }
}

std::optional<std::string> ResultsView::SelectedPath() const {
  // With LVS_SINGLESEL, the first selected item after -1 is the only one. Its position maps
  // through rows_ to the run's file.
  const int selected = ListView_GetNextItem(list_, -1, LVNI_SELECTED);
  if (!run_ || selected < 0 || static_cast<size_t>(selected) >= rows_.size()) return std::nullopt;
  return run_->files[rows_[static_cast<size_t>(selected)]].record.path;
}

}  // namespace host::gui
