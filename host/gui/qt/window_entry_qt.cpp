// `verilune --gui` on Linux: the host as a Qt window.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <string>
#include <vector>

#include "host/app/exit_status.h"
#include "host/app/host_application.h"
#include "host/app/install_layout.h"
#include "host/app/plugin_start.h"
#include "host/gui/qt/display_probe.h"
#include "host/gui/qt/host_window.h"
#include "host/gui/qt/qt_driver.h"
#include "host/gui/window_entry.h"
#include "host/gui/window_host.h"

namespace host::gui {

int RunWindowHost(const WindowRequest& request) {
  const RunRequest& options = request.options;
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
  QtDriver driver;
  HostApplication app({request.pluginsFolder, false, BrokerFolder(request.programFolder)});
  std::vector<std::string> problems;
  if (std::string error; !StartPlugins(app, &problems, &error)) {
    std::fprintf(stderr, "verilune: %s\n", error.c_str());
    return kExitUsage;
  }

  WindowHost host(app);
  HostWindow window(host, driver);
  driver.SetHostWindow(&window);
  if (options.source == RunSource::kActive) {
    std::string error;
    if (!host.Open(options.path, &error)) {
      std::fprintf(stderr, "verilune: %s\n", error.c_str());
      return kExitFailure;
    }
    window.ShowActiveDocument();
  }
  driver.Preselect(Preselection(options));
  window.show();
  QTimer::singleShot(0, &window, [&] {
    if (window.ChooseVerilune()) return;
    QMessageBox::warning(&window, window.windowTitle(),
                         QStringLiteral("No plug-in offers the command Extensions > Vantrel > Verilune..."));
  });
  return application.exec() == 0 ? kExitSuccess : kExitFailure;
}

}  // namespace host::gui
