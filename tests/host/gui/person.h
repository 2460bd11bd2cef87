// A person at the screen, for tests of real windows: a list of steps, each
// waiting until what it needs is on screen and then acting on it through
// the real widgets. Steps are tried from Qt's event loop, so they run inside
// modal dialogs and between the files of a run as the event loop does.
#ifndef TESTS_HOST_GUI_PERSON_H_
#define TESTS_HOST_GUI_PERSON_H_

#include <QElapsedTimer>
#include <QTimer>
#include <deque>
#include <functional>
#include <string>

class QWidget;
class QPixmap;

namespace testing_support {

class Person {
 public:
  // Answers true once it has acted; false while what it waits for is not there.
  using Step = std::function<bool()>;

  // `onStuck` runs when a step waits too long: it should close whatever is
  // modal so the test can end and report.
  explicit Person(std::function<void()> onStuck);
  ~Person();

  Person& Then(std::string what, Step step);
  void Start();
  bool done() const { return steps_.empty(); }
  // The step that never happened, or empty.
  const std::string& stuckAt() const { return stuckAt_; }

 private:
  void Tick();

  struct Pending {
    std::string what;
    Step step;
  };
  std::deque<Pending> steps_;
  std::function<void()> onStuck_;
  std::string stuckAt_;
  QTimer timer_;
  QElapsedTimer sinceLastStep_;
};

// The widget's window and whether the display shows it.
bool OnScreen(const QWidget* widget);

// The window as the X server shows it, saved as `name` among the test
// artifacts; the picture, null when it could not be taken.
QPixmap Screenshot(QWidget* widget, const std::string& name);

// How many distinct colours the picture has (up to a few hundred): a blank
// or unpainted window has one or two.
int ColourCount(const QPixmap& picture);

}  // namespace testing_support

#endif  // TESTS_HOST_GUI_PERSON_H_
