// A person at the screen, for tests of real windows: a list of steps, each
// waiting until what it needs is on screen and then acting on it through
// the real widgets. Steps are tried from Qt's event loop, so they run inside
// modal dialogs and between the files of a run as the event loop does; each
// try schedules the next first, so a step whose action opens a modal dialog
// is followed by the steps that answer it.
#ifndef TESTS_HOST_GUI_PERSON_H_
#define TESTS_HOST_GUI_PERSON_H_

#include <QElapsedTimer>
#include <QObject>
#include <functional>
#include <string>
#include <vector>

class QWidget;
class QPixmap;

namespace testing_support {

class Person {
 public:
  // Answers true once it has acted; false while what it waits for is not there.
  using Step = std::function<bool()>;

  // `onStuck` runs when a step waits too long, or when a modal window stays
  // open long after the last step: it should close whatever is modal so the
  // test can end and report.
  explicit Person(std::function<void()> onStuck);
  ~Person();

  Person& Then(std::string what, Step step);
  void Start();
  bool done() const { return next_ >= steps_.size() && stuckAt_.empty(); }
  // The step that never happened, or empty.
  const std::string& stuckAt() const { return stuckAt_; }

 private:
  void Tick();
  void Advance();
  void GiveUp(std::string why);

  struct Pending {
    std::string what;
    Step step;
  };
  std::vector<Pending> steps_;
  size_t next_ = 0;
  // The step whose action is running; an action that opens a modal dialog
  // runs on inside it while later steps answer that dialog.
  size_t acting_ = SIZE_MAX;
  std::function<void()> onStuck_;
  std::string stuckAt_;
  QObject ticks_;  // pending ticks go with the person
  QElapsedTimer sinceLastStep_;
};

// What the person last waited for or did, for a report when the test hangs
// where no step can run (the event loop itself blocked).
std::string LastStep();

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
