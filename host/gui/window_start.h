// What starting the desktop window takes on every windowing system, once its
// driver is installed: the host with its plug-ins started, the model the
// window draws, and the document `--active` names opened. The windowing host
// creates its window around these steps, each where its system needs it.
#ifndef HOST_GUI_WINDOW_START_H_
#define HOST_GUI_WINDOW_START_H_

#include <optional>

#include "host/app/host_application.h"
#include "host/gui/main_window_model.h"
#include "host/gui/window_entry.h"

namespace host::gui {

// The version the window's reports name, as `verilune --version` says it.
const char* ProductVersion();

class WindowStart {
 public:
  explicit WindowStart(const WindowRequest& request);

  // Loads and starts the plug-ins. None when they started; else the reason
  // is printed and the answer is the exit status to end with.
  std::optional<int> StartPlugins();
  // Opens the document `--active` names, when it names one; answers as
  // StartPlugins.
  std::optional<int> OpenActiveDocument();

  // Whether the request names a document for the window to show.
  bool opensDocument() const;
  MainWindowModel& model() { return model_; }
  // Every document the plug-ins open, as it settles (for the run's capture).
  OpenJournal& opens() { return app_.opens(); }

 private:
  const WindowRequest& request_;
  HostApplication app_;
  MainWindowModel model_;
};

}  // namespace host::gui

#endif  // HOST_GUI_WINDOW_START_H_
