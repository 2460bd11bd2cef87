/*
 * Keeps a run pointer, a query, and the indices of the run's files that pass the query. Every
 * setter and sort changes the query and calls Refresh, which recomputes the indices with ViewRows
 * inside a model reset so that attached views reload. Row n of the view is files[rows_[n]] of the
 * run.
 */
#include "host/gui/qt/run_table_model.h"

namespace host::gui {

void RunTableModel::SetRun(const CapturedRun* run) {
  run_ = run;
  Refresh();
}

void RunTableModel::SetFilter(RunFilter filter) {
  query_.filter = filter;
  Refresh();
}

void RunTableModel::SetText(const std::string& text) {
  query_.text = text;
  Refresh();
}

// Null when there is no run or the row is outside the shown rows, for example row -1, or row 5
// when only 5 rows are shown.
const reports::FileRecord* RunTableModel::RecordAt(int row) const {
  if (run_ == nullptr || row < 0 || static_cast<size_t>(row) >= rows_.size()) return nullptr;
  return &run_->files[rows_[static_cast<size_t>(row)]].record;
}

int RunTableModel::rowCount(const QModelIndex& parent) const {
  // A flat table: only the invisible root has children.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int RunTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(kRunColumns);
}

QVariant RunTableModel::data(const QModelIndex& index, int role) const {
  const reports::FileRecord* record = RecordAt(index.row());
  // An index whose row has no record, or whose column is out of range, yields an empty QVariant.
  if (record == nullptr || index.column() < 0 || index.column() >= static_cast<int>(kRunColumns)) return {};
  const auto column = static_cast<RunColumn>(index.column());
  if (role == Qt::DisplayRole) return QString::fromStdString(CellText(*record, column));
  // The path and the reason are often longer than their columns.
  if (role == Qt::ToolTipRole && (column == RunColumn::kPath || column == RunColumn::kReason)) {
    const std::string text = CellText(*record, column);
    // An empty cell gives no tooltip at all rather than an empty one.
    return text.empty() ? QVariant() : QVariant(QString::fromStdString(text));
  }
  return {};
}

QVariant RunTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= static_cast<int>(kRunColumns))
    return {};
  const std::string_view title = ColumnTitle(static_cast<RunColumn>(section));
  return QString::fromUtf8(title.data(), static_cast<int>(title.size()));
}

void RunTableModel::sort(int column, Qt::SortOrder order) {
  // A column out of range (Qt passes -1 to clear sorting) turns sorting off but keeps the last
  // sortColumn; descending still follows order.
  query_.sorted = column >= 0 && column < static_cast<int>(kRunColumns);
  if (query_.sorted) query_.sortColumn = static_cast<RunColumn>(column);
  query_.descending = order == Qt::DescendingOrder;
  Refresh();
}

void RunTableModel::Refresh() {
  // A full reset, because a new filter, text or sort can drop, add or reorder any row.
  beginResetModel();
  rows_ = run_ != nullptr ? ViewRows(run_->files, query_) : std::vector<size_t>();
  endResetModel();
}

}  // namespace host::gui
