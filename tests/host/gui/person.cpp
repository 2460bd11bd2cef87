#include "tests/host/gui/person.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <set>

namespace testing_support {
namespace {

// Far beyond what any step needs on a loaded machine; only a step that will
// never happen waits this long.
constexpr qint64 kStuckAfterMs = 90'000;

}  // namespace

Person::Person(std::function<void()> onStuck) : onStuck_(std::move(onStuck)) {}

Person::~Person() = default;

Person& Person::Then(std::string what, Step step) {
  steps_.push_back({std::move(what), std::move(step)});
  return *this;
}

void Person::Start() {
  sinceLastStep_.start();
  QTimer::singleShot(20, &ticks_, [this] { Tick(); });
}

void Person::Advance() {
  ++next_;
  sinceLastStep_.restart();
}

void Person::Tick() {
  if (done()) return;
  QTimer::singleShot(20, &ticks_, [this] { Tick(); });
  if (!stuckAt_.empty()) {
    onStuck_();
    return;
  }
  // Tried again while its own action runs: that action has opened a modal
  // dialog, so the step is done and the next one answers the dialog.
  if (acting_ == next_) {
    Advance();
    if (done()) return;
  }
  const size_t step = next_;
  const size_t outer = acting_;
  acting_ = step;
  const bool acted = steps_[step].step();
  acting_ = outer;
  if (acted && next_ == step) {
    Advance();
  } else if (!acted && sinceLastStep_.elapsed() > kStuckAfterMs) {
    stuckAt_ = steps_[step].what;
    onStuck_();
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
