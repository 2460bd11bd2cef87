#include "tests/host/gui/person.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <mutex>
#include <set>

namespace testing_support {
namespace {

// Far beyond what any step needs on a loaded machine; only a step that will
// never happen waits this long.
constexpr qint64 kStuckAfterMs = 90'000;

std::mutex lastStepLock;
std::string lastStep;

void NoteStep(const std::string& what) {
  std::lock_guard<std::mutex> hold(lastStepLock);
  lastStep = what;
}

}  // namespace

std::string LastStep() {
  std::lock_guard<std::mutex> hold(lastStepLock);
  return lastStep;
}

Person::Person(std::function<void()> onStuck) : onStuck_(std::move(onStuck)) {}

Person::~Person() = default;

Person& Person::Then(std::string what, Step step) {
  steps_.push_back({std::move(what), std::move(step)});
  return *this;
}

void Person::Start() {
  sinceLastStep_.start();
  if (!steps_.empty()) NoteStep(steps_.front().what);
  QTimer::singleShot(20, &ticks_, [this] { Tick(); });
}

void Person::Advance() {
  ++next_;
  sinceLastStep_.restart();
  if (next_ < steps_.size()) NoteStep(steps_[next_].what);
}

void Person::GiveUp(std::string why) {
  stuckAt_ = std::move(why);
  NoteStep("stuck at: " + stuckAt_);
  onStuck_();
}

void Person::Tick() {
  if (!stuckAt_.empty()) {
    // Until whatever is modal has closed and the test's call returned.
    QTimer::singleShot(20, &ticks_, [this] { Tick(); });
    onStuck_();
    return;
  }
  if (next_ >= steps_.size()) {
    // The steps are over, but the call the test waits on runs on only while
    // a modal window is open: one still open this long was not answered (a
    // key its last step pressed went elsewhere), and no step would close it.
    if (QApplication::activeModalWidget() == nullptr) {
      sinceLastStep_.restart();
    } else if (sinceLastStep_.elapsed() > kStuckAfterMs) {
      GiveUp(steps_.empty() ? std::string("the start")
                            : "after " + steps_.back().what + ": a window stayed open");
    }
    QTimer::singleShot(20, &ticks_, [this] { Tick(); });
    return;
  }
  QTimer::singleShot(20, &ticks_, [this] { Tick(); });
  // Tried again while its own action runs: that action has opened a modal
  // dialog, so the step is done and the next one answers the dialog.
  if (acting_ == next_) {
    Advance();
    if (next_ >= steps_.size()) return;
  }
  const size_t step = next_;
  const size_t outer = acting_;
  acting_ = step;
  const bool acted = steps_[step].step();
  acting_ = outer;
  if (acted && next_ == step) {
    Advance();
  } else if (!acted && sinceLastStep_.elapsed() > kStuckAfterMs) {
    GiveUp(steps_[step].what);
  }
}

bool OnScreen(const QWidget* widget) {
  return widget != nullptr && widget->isVisible() && widget->windowHandle() != nullptr &&
         widget->windowHandle()->isExposed();
}

QPixmap Screenshot(QWidget* widget, const std::string& name) {
  QScreen* screen = widget->screen();
  if (screen == nullptr) return {};
  QPixmap picture = screen->grabWindow(widget->winId());
  const QString folder = QStringLiteral(VERILUNE_ARTIFACTS_DIR);
  QDir().mkpath(folder);
  picture.save(folder + QLatin1Char('/') + QString::fromStdString(name));
  return picture;
}

int ColourCount(const QPixmap& picture) {
  const QImage image = picture.toImage();
  std::set<QRgb> colours;
  for (int y = 0; y < image.height() && colours.size() < 300; y += 2) {
    for (int x = 0; x < image.width() && colours.size() < 300; x += 2) colours.insert(image.pixel(x, y));
  }
  return static_cast<int>(colours.size());
}

}  // namespace testing_support
