#include "tests/host/gui/person.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <set>

namespace testing_support {
namespace {

// Far beyond what any step needs on a loaded machine; only a step that will
// never happen waits this long.
constexpr qint64 kStuckAfterMs = 90'000;

}  // namespace

Person::Person(std::function<void()> onStuck) : onStuck_(std::move(onStuck)) {
  timer_.setInterval(20);
  QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
}

Person::~Person() = default;

Person& Person::Then(std::string what, Step step) {
  steps_.push_back({std::move(what), std::move(step)});
  return *this;
}

void Person::Start() {
  sinceLastStep_.start();
  timer_.start();
}

void Person::Tick() {
  if (!stuckAt_.empty()) {
    onStuck_();
    return;
  }
  if (steps_.empty()) {
    timer_.stop();
    return;
  }
  if (steps_.front().step()) {
    steps_.pop_front();
    sinceLastStep_.restart();
  } else if (sinceLastStep_.elapsed() > kStuckAfterMs) {
    stuckAt_ = steps_.front().what;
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
