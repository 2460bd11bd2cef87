/*
 * Turns the plug-ins' message-box and file-picker requests into modal QMessageBox and QFileDialog
 * runs, each blocking in exec() until the person answers. RunMessageBox adds Qt buttons for the
 * box type's style and maps the clicked button back to its answer code. RunPicker sets the file
 * dialog's mode, title, folder, suffix, filters and size from the request, then copies the chosen
 * paths out with native separators.
 */
#include "host/gui/qt/qt_pickers.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <map>

#include "host/gui/message_box_style.h"
#include "host/gui/picker_filter.h"
#include "host/gui/window_geometry.h"
#include "platform/hostapi/hft.h"
#include "platform/ui/win_types.h"

namespace host::gui {
namespace {

// A null text becomes an empty string instead of being read.
QString Text(const char* text) {
  return QString::fromUtf8(text != nullptr ? text : "");
}

// True only for a non-null, non-empty string; fields that are not given leave Qt's defaults in
// place.
bool Given(const char* text) {
  return text != nullptr && *text != '\0';
}

QMessageBox::Icon IconOf(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::kError:
      return QMessageBox::Critical;
    case BoxIcon::kQuestion:
      return QMessageBox::Question;
    case BoxIcon::kWarning:
      return QMessageBox::Warning;
    case BoxIcon::kInformation:
      return QMessageBox::Information;
    case BoxIcon::kNone:
      break;
  }
  // kNone, and any value outside the enum, give no icon.
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButton ButtonOf(BoxAnswer answer) {
  switch (answer) {
    case kAnswerOk:
      return QMessageBox::Ok;
    case kAnswerCancel:
      return QMessageBox::Cancel;
    case kAnswerAbort:
      return QMessageBox::Abort;
    case kAnswerRetry:
      return QMessageBox::Retry;
    case kAnswerIgnore:
      return QMessageBox::Ignore;
    case kAnswerYes:
      return QMessageBox::Yes;
    case kAnswerNo:
      return QMessageBox::No;
  }
  // A value outside the listed answers gets an Ok button.
  return QMessageBox::Ok;
}

// Windows' "*.*" takes every file; Qt's would want a dot in the name.
QStringList NameFilters(const VuiPicker& picker) {
  QStringList filters;
  // Each filter is copied, so its patterns can be rewritten before labelling; for example patterns
  // "*.pdf" and "*.*" are labelled as "*.pdf" and "*". Each parsed filter becomes one Qt entry.
  for (FileFilter filter : ParseFilter(picker.filter)) {
    for (std::string& pattern : filter.patterns) {
      if (pattern == "*.*") pattern = "*";
    }
    filters << QString::fromStdString(FilterLabel(filter));
  }
  // The extra catch-all entry is added only for host-originated pickers that set the allow-all
  // flag.
  if (picker.origin == VuiOriginHost && (picker.flags & kAVOpenSaveAllowAllFlag) != 0)
    filters << QStringLiteral("All Files (*)");
  return filters;
}

}  // namespace

int32_t RunMessageBox(const VuiMessageBox& box, QWidget* owner) {
  const BoxStyle style = StyleOf(box.type);
  QMessageBox dialog(owner);
  dialog.setObjectName(QStringLiteral("message-box"));
  dialog.setWindowTitle(Text(box.caption));
  dialog.setTextFormat(Qt::PlainText);
  dialog.setText(Text(box.text));
  dialog.setIcon(IconOf(style.icon));
  // Keeps which answer each added button stands for, since clickedButton returns the widget, not
  // the answer.
  std::map<QAbstractButton*, BoxAnswer> answers;
  for (const BoxAnswer answer : style.buttons) {
    QPushButton* button = dialog.addButton(ButtonOf(answer));
    answers[button] = answer;
    if (answer == style.defaultButton) dialog.setDefaultButton(button);
    if (answer == style.escapeAnswer) dialog.setEscapeButton(button);
  }
  dialog.exec();
  const auto it = answers.find(dialog.clickedButton());
  if (it != answers.end()) return it->second;
  // When the clicked button is not one of those added, the box answers its escape answer, or
  // cancel when the style has none.
  return style.escapeAnswer != 0 ? style.escapeAnswer : kAnswerCancel;
}

// Only grows the picker: each side becomes the larger of its current size and the minimum capped
// by the screen. If the minimum width were 800 and the screen's available width 600, a 500-wide
// picker would become 600 wide.
void GiveUsableSize(QWidget& picker) {
  int width = kPickerMinWidth;
  int height = kPickerMinHeight;
  if (const QScreen* screen = picker.screen()) {
    width = std::min(width, screen->availableGeometry().width());
    height = std::min(height, screen->availableGeometry().height());
  }
  picker.resize(std::max(picker.width(), width), std::max(picker.height(), height));
}

int32_t RunPicker(const VuiPicker& picker, QWidget* owner, std::vector<std::string>* paths) {
  // Chooses which flag set applies: host pickers use the kAVOpenSave flags, plug-in pickers the
  // OFN flags.
  const bool host = picker.origin == VuiOriginHost;
  QFileDialog dialog(owner);
  dialog.setObjectName(QStringLiteral("picker"));
  QString title;
  switch (picker.kind) {
    case VuiPickSave: {
      dialog.setAcceptMode(QFileDialog::AcceptSave);
      dialog.setFileMode(QFileDialog::AnyFile);
      // The host's own save dialog always asks before replacing a file.
      const bool prompt = host || (picker.flags & OFN_OVERWRITEPROMPT) != 0;
      // DontConfirmOverwrite is the inverse of prompt, so Qt asks before replacing a file only
      // when prompt is true.
      dialog.setOption(QFileDialog::DontConfirmOverwrite, !prompt);
      title = QStringLiteral("Save As");
      break;
    }
    case VuiPickFolder:
      dialog.setFileMode(QFileDialog::Directory);
      dialog.setOption(QFileDialog::ShowDirsOnly, true);
      title = QStringLiteral("Select Folder");
      break;
    // Any kind other than save or folder is run as an open picker.
    default: {
      const bool multiple = (picker.flags & (host ? kAVOpenSaveAllowMultiple : OFN_ALLOWMULTISELECT)) != 0;
      dialog.setAcceptMode(QFileDialog::AcceptOpen);
      dialog.setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
      title = QStringLiteral("Open");
      break;
    }
  }
  dialog.setWindowTitle(Given(picker.title) ? Text(picker.title) : title);
  if (Given(picker.initialFolder)) dialog.setDirectory(Text(picker.initialFolder));
  if (Given(picker.defaultExtension)) dialog.setDefaultSuffix(Text(picker.defaultExtension));
  // Folder pickers get no name filters, since they show directories only.
  if (picker.kind != VuiPickFolder) {
    const QStringList filters = NameFilters(picker);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
  }
  if (Given(picker.initialName)) dialog.selectFile(Text(picker.initialName));
  GiveUsableSize(dialog);
  // Anything but Accepted, closing the window included, answers cancel and leaves paths untouched.
  if (dialog.exec() != QDialog::Accepted) return VuiPickCancel;
  // Appends without clearing paths, so the caller has to pass it in empty.
  for (const QString& file : dialog.selectedFiles())
    paths->push_back(QDir::toNativeSeparators(file).toStdString());
  return VuiPickOk;
}

}  // namespace host::gui
