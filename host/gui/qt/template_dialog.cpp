/*
 * Builds one Qt widget per template control, sized from dialog units through the font's base
 * units, and indexes the widgets by control window and by id. Inputs flow one way: widget signals,
 * keys, close requests and tooltip requests call Queue, which appends to pending_ and ends any
 * nested loop that WaitForInput is running, and the driver then pulls them with Take. State flows
 * the other way through Apply, which sets text, check, range, enabled and visible from the
 * plug-in's control. Abandon stops all waiting once the program quits.
 */
#include "host/gui/qt/template_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolTip>
#include <algorithm>
#include <vector>

namespace host::gui {
namespace {

constexpr uint32_t kTabStop = 0x00010000;  // WS_TABSTOP

// Buttons whose check only the plug-in sets: a click asks, the plug-in's
// answer shows. Windows' automatic check boxes toggle inside the dialog
// manager, which here is the plug-in's UI library.
class PlugInRadio : public QRadioButton {
 public:
  using QRadioButton::QRadioButton;

 protected:
  // Empty, so a click never changes the check; the clicked signal still fires and queues a click,
  // and Apply shows the check the plug-in decides.
  void nextCheckState() override {}
};

class PlugInCheck : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  void nextCheckState() override {}
};

// The template's font when the system has it, else the desktop's sans font,
// at the template's size.
QFont DialogFont(const VuiDialog& dialog) {
  const QString family = QString::fromUtf8(dialog.fontName != nullptr ? dialog.fontName : "");
  // Falls back to the system font when the name is empty or the family is not installed; a point
  // size of 0 or less keeps that font's own size.
  QFont font = !family.isEmpty() && QFontDatabase::hasFamily(family)
                   ? QFont(family)
                   : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  if (dialog.fontPoints > 0) font.setPointSize(dialog.fontPoints);
  return font;
}

// Measures the width of the base-unit alphabet and the line height in the dialog font; BaseUnitsOf
// turns these into the units ToPixels uses.
BaseUnits UnitsOf(const QFont& font) {
  const QFontMetrics metrics(font);
  return BaseUnitsOf(metrics.horizontalAdvance(QString::fromLatin1(kBaseUnitAlphabet)), metrics.height());
}

QString Text(const char* text) {
  return QString::fromUtf8(text != nullptr ? text : "");
}

}  // namespace

TemplateDialog::TemplateDialog(const VuiDialog& dialog, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      window_(dialog.window) {
  setObjectName(QStringLiteral("template-%1").arg(dialog.templateId));
  setWindowTitle(Text(dialog.caption));
  setFont(DialogFont(dialog));
  // Measured after setFont and before any control is placed, so that every rectangle is converted
  // with the final font.
  units_ = UnitsOf(font());
  const PixelRect client = ToPixels(0, 0, dialog.cx, dialog.cy, units_);
  // The template's cx by cy in dialog units gives a fixed size that the person cannot resize.
  setFixedSize(client.width, client.height);

  QWidget* previous = nullptr;
  for (int32_t i = 0; i < dialog.controlCount; ++i) {
    const VuiControl& control = dialog.controls[i];
    QWidget* widget = MakeControl(control);
    // Controls with a negative id are named by their index instead, for example the fourth control
    // becomes static-3.
    widget->setObjectName(control.id >= 0 ? QString::number(control.id) : QStringLiteral("static-%1").arg(i));
    const PixelRect r = ToPixels(control.x, control.y, control.cx, control.cy, units_);
    widget->setGeometry(r.x, r.y, r.width, r.height);
    // Tab order follows template order among tab-stop controls only; other buttons can still take
    // focus by a click, and the remaining controls never take it.
    if ((control.style & kTabStop) != 0) {
      widget->setFocusPolicy(Qt::StrongFocus);
      if (previous != nullptr) setTabOrder(previous, widget);
      previous = widget;
    } else {
      widget->setFocusPolicy(qobject_cast<QAbstractButton*>(widget) != nullptr ? Qt::ClickFocus
                                                                               : Qt::NoFocus);
    }
    // Only controls with an id get the tooltip filter and can be found with Control, while every
    // control can be reached by window for Apply.
    if (control.id >= 0) {
      byId_[control.id] = widget;
      widget->installEventFilter(this);
    }
    byWindow_[control.window] = widget;
    // byWindow_ already holds the widget, so Apply finds it and the widget starts with the
    // template's text, check and visibility.
    Apply(control);
  }
}

TemplateDialog::~TemplateDialog() = default;

QWidget* TemplateDialog::MakeControl(const VuiControl& control) {
  const int32_t id = control.id;
  // Each clickable control queues a click carrying its id and a value of 0.
  auto clicks = [this, id](QAbstractButton* button) {
    QObject::connect(button, &QAbstractButton::clicked, this,
                     [this, id] { Queue(VuiInputClick, id, 0, {}); });
    return button;
  };
  switch (control.kind) {
    case VuiKindGroupBox:
      return new QGroupBox(this);
    case VuiKindPushButton:
    case VuiKindDefPushButton: {
      auto* button = new QPushButton(this);
      // Enter belongs to the plug-in's dialog manager, which clicks its
      // default button; only that one looks like it.
      button->setAutoDefault(false);
      button->setDefault(control.kind == VuiKindDefPushButton);
      return clicks(button);
    }
    case VuiKindRadioButton: {
      auto* radio = new PlugInRadio(this);
      // Exclusivity is off so Qt never unchecks a sibling; which radio is checked is the plug-in's
      // decision.
      radio->setAutoExclusive(false);
      return clicks(radio);
    }
    case VuiKindCheckBox:
      return clicks(new PlugInCheck(this));
    case VuiKindEdit: {
      auto* edit = new QLineEdit(this);
      // textEdited fires only for typing, not for setText from Apply, so the plug-in's echo queues
      // no further input.
      QObject::connect(edit, &QLineEdit::textEdited, this,
                       [this, id](const QString& text) { Queue(VuiInputText, id, 0, text.toStdString()); });
      return edit;
    }
    case VuiKindProgress: {
      auto* bar = new QProgressBar(this);
      bar->setTextVisible(false);
      return bar;
    }
    case VuiKindEtchedLine: {
      auto* line = new QFrame(this);
      line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
      return line;
    }
    // Statics and any unknown kind become plain-text labels, so markup in a label's text shows as
    // written.
    case VuiKindStatic:
    default: {
      auto* label = new QLabel(this);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      label->setWordWrap(true);
      label->setTextFormat(Qt::PlainText);
      return label;
    }
  }
}

QWidget* TemplateDialog::Control(int32_t id) const {
  const auto it = byId_.find(id);
  return it != byId_.end() ? it->second : nullptr;
}

void TemplateDialog::Apply(const VuiControl& control) {
  const auto it = byWindow_.find(control.window);
  if (it == byWindow_.end()) return;
  QWidget* widget = it->second;
  const QString text = Text(control.text);
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    // The plug-in echoes what was typed; setting it again would move the cursor.
    if (edit->text() != text) edit->setText(text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    if (button->text() != text) button->setText(text);
    if (button->isCheckable()) {
      // Blocks the button's signals while its check is set from the plug-in's state.
      const QSignalBlocker quiet(button);
      button->setChecked(control.checked != 0);
    }
  } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
    group->setTitle(text);
  } else if (auto* label = qobject_cast<QLabel*>(widget)) {
    label->setText(text);
  } else if (auto* bar = qobject_cast<QProgressBar*>(widget)) {
    // An empty range shows an empty bar, as Windows draws it; Qt would
    // show a busy one.
    if (control.rangeHigh > control.rangeLow) {
      bar->setRange(control.rangeLow, control.rangeHigh);
      // The position is clamped into the range, so 150 in 0..100 shows as 100.
      bar->setValue(std::clamp(control.position, control.rangeLow, control.rangeHigh));
    } else {
      bar->setRange(0, 1);
      bar->setValue(0);
    }
  }
  widget->setEnabled(control.enabled != 0);
  widget->setVisible(control.visible != 0);
}

void TemplateDialog::ShowTip(const VuiControl& control, const char* tip) {
  const auto it = byWindow_.find(control.window);
  if (it == byWindow_.end() || tip == nullptr) return;
  // The tip shows where the hover that asked for it was last seen.
  QToolTip::showText(tipAt_, Text(tip), it->second);
}

void TemplateDialog::Queue(int32_t kind, int32_t controlId, int32_t value, const std::string& text) {
  // Consecutive text inputs for the same edit collapse into one input with the latest text; typing
  // "a", "ab", "abc" queues only "abc" if none has been taken yet.
  if (kind == VuiInputText && !pending_.empty() && pending_.back().kind == VuiInputText &&
      pending_.back().controlId == controlId) {
    pending_.back().text = text;
  } else {
    pending_.push_back({kind, controlId, value, text});
  }
  // Wakes the nested loop in WaitForInput so that the plug-in's modal loop gets the input.
  if (waiting_ != nullptr) waiting_->quit();
}

bool TemplateDialog::Take(VuiInput* input) {
  if (pending_.empty()) return false;
  const Pending next = pending_.front();
  pending_.pop_front();
  // The text is kept in takenText_ so the pointer written into input stays valid until the next
  // Take.
  takenText_ = next.text;
  *input = VuiInput{next.kind, next.controlId, next.value,
                    next.kind == VuiInputText ? takenText_.c_str() : nullptr};
  return true;
}

bool TemplateDialog::WaitForInput() {
  // Each pass runs a fresh nested loop, and the condition is checked first because input may
  // already be queued or the dialog already abandoned.
  while (pending_.empty() && !abandoned_) {
    QEventLoop loop;
    waiting_ = &loop;
    loop.exec();
    waiting_ = nullptr;
    // Only new input stops this loop; anything else is the application
    // leaving its event loops.
    if (pending_.empty()) abandoned_ = true;
  }
  // Inputs queued before abandonment are still delivered; only an empty queue answers false.
  return !pending_.empty();
}

void TemplateDialog::Abandon() {
  abandoned_ = true;
  if (waiting_ != nullptr) waiting_->quit();
}

void TemplateDialog::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter and Escape go to the plug-in with no control id (-1), bypassing QDialog's own
      // default-button and reject handling.
      Queue(VuiInputEnter, -1, 0, {});
      return;
    case Qt::Key_Escape:
      Queue(VuiInputEscape, -1, 0, {});
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

void TemplateDialog::closeEvent(QCloseEvent* event) {
  // The plug-in decides whether the close box ends the dialog.
  event->ignore();
  Queue(VuiInputClose, -1, 0, {});
}

// Overridden so Qt never closes the dialog on its own; the request is queued as Escape, as the key
// is.
void TemplateDialog::reject() {
  Queue(VuiInputEscape, -1, 0, {});
}

bool TemplateDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    // Tips are the plug-in's: the mouse resting on a control reaches its
    // tooltip control, which asks for the tip it registered.
    for (const auto& [id, widget] : byId_) {
      if (widget != watched) continue;
      tipAt_ = static_cast<QHelpEvent*>(event)->globalPos();
      Queue(VuiInputHover, id, 0, {});
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace host::gui
