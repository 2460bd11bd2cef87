// What the host's desktop window does, apart from how it is drawn: its menus
// with the plug-ins' commands where they put them, the active document, and
// what the command line asks the window to preselect in the dialog. A
// windowing host (Qt, Win32) draws this and calls back into it.
#ifndef HOST_GUI_MAIN_WINDOW_MODEL_H_
#define HOST_GUI_MAIN_WINDOW_MODEL_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/app/host_application.h"
#include "host/app/run_request.h"

namespace host::gui {

struct MenuItemView {
  std::string title;
  std::string command;  // the item's name; empty for none
  size_t which = 0;     // the item's place among items of the same name
  bool executes = false;
  std::vector<MenuItemView> items;  // a submenu's items
};

struct MenuView {
  std::string title;
  std::vector<MenuItemView> items;
};

// One thing a person does to the dialog, in the UI driver's terms.
struct DialogStep {
  int32_t kind;  // VuiInputKind
  int32_t controlId;
  int32_t value;
  std::string text;
};

// What `--gui PATH` does when the dialog first opens: a file selects File
// and fills its path, a folder selects Folder, fills its path and, with
// --recursive, checks Include Subfolders; --active selects Current PDF.
// Nothing for a run without a source: the dialog opens as remembered.
std::vector<DialogStep> Preselection(const RunRequest& options);

enum class FileOpenOutcome { kOpened, kCancelled, kFailed };

class MainWindowModel {
 public:
  explicit MainWindowModel(HostApplication& app) : app_(app) {}

  // The menu bar as the plug-ins left it.
  std::vector<MenuView> Menus();
  // Runs `item`'s command as a click on it would; false when it does nothing.
  bool Choose(const MenuItemView& item);
  // Whether a plug-in offers the Verilune command, and choosing it.
  bool HasVerilune();
  bool ChooseVerilune();

  // File > Open...: the host's open picker, then the document it names
  // becomes the active one. `error` says why it failed.
  FileOpenOutcome OpenWithPicker(std::string* error);
  bool Open(const std::string& path, std::string* error);
  // The active document's file name; empty when none is open.
  const std::string& activeName() const { return activeName_; }
  // Its path as opened; empty when none is open.
  const std::string& activePath() const { return activePath_; }

 private:
  HostApplication& app_;
  std::string activeName_;
  std::string activePath_;
};

}  // namespace host::gui

#endif  // HOST_GUI_MAIN_WINDOW_MODEL_H_
