// `verilune --gui` on Linux: the host as a Qt window.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <optional>
#include <string>

#include "host/app/exit_status.h"
#include "host/gui/qt/display_probe.h"
#include "host/gui/qt/main_window.h"
#include "host/gui/qt/qt_driver.h"
#include "host/gui/window_entry.h"
#include "host/gui/window_start.h"

namespace host::gui {

int RunWindow(const WindowRequest& request) {
  if (const std::string problem = DisplayProblem(); !problem.empty()) {
    std::fprintf(stderr, "verilune: --gui needs a display: %s\n", problem.c_str());
    return kExitUsage;
  }

  static int argc = 1;
  static char name[] = "verilune";
  static char* argv[] = {name, nullptr};
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Verilune"));
  QGuiApplication::setDesktopFileName(QStringLiteral("verilune"));

  // Installed before the host and gone after it: the modules' windows
  // reach it while they are loaded.
  // Outlives the driver it wraps and the host whose journal it hears.
  RunCapture capture(ProductVersion());
  QtDriver driver(&capture);
  WindowStart start(request);
  capture.Watch(start.opens());
  if (const std::optional<int> status = start.StartPlugins()) return *status;

  MainWindow window(start.model(), driver, capture);
  driver.SetMainWindow(&window);
  if (const std::optional<int> status = start.OpenActiveDocument()) return *status;
  if (start.opensDocument()) window.ShowActiveDocument();
  driver.Preselect(Preselection(request.options));
  window.show();
  QTimer::singleShot(0, &window, [&] {
    if (window.ChooseVerilune()) return;
    QMessageBox::warning(&window, window.windowTitle(),
                         QStringLiteral("No plug-in offers the command Extensions > Vantrel > Verilune..."));
  });
  return application.exec() == 0 ? kExitSuccess : kExitFailure;
}

}  // namespace host::gui
