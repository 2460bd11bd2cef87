// The last run's files as a Qt table model: the rows the view model keeps,
// each cell made only when the view asks for it, so a table of 100,000 files
// draws no more than the rows in sight.
#ifndef HOST_GUI_QT_RUN_TABLE_MODEL_H_
#define HOST_GUI_QT_RUN_TABLE_MODEL_H_

#include <QAbstractTableModel>
#include <string>
#include <vector>

#include "host/gui/run_capture.h"
#include "host/gui/run_view.h"

namespace host::gui {

class RunTableModel : public QAbstractTableModel {
 public:
  explicit RunTableModel(QObject* parent) : QAbstractTableModel(parent) {}

  // Shows `run`, which lives until the next call; null shows nothing.
  void SetRun(const CapturedRun* run);
  void SetFilter(RunFilter filter);
  void SetText(const std::string& text);

  // The file of the `row`-th row shown.
  const reports::FileRecord* RecordAt(int row) const;
  size_t shown() const { return rows_.size(); }
  size_t total() const { return run_ != nullptr ? run_->files.size() : 0; }

  int rowCount(const QModelIndex& parent) const override;
  int columnCount(const QModelIndex& parent) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // A column below 0 shows the run's own order.
  void sort(int column, Qt::SortOrder order) override;

 private:
  void Refresh();

  const CapturedRun* run_ = nullptr;
  RunViewQuery query_;
  std::vector<size_t> rows_;
};

}  // namespace host::gui

#endif  // HOST_GUI_QT_RUN_TABLE_MODEL_H_
