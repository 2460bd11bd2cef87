#include "host/gui/main_window_model.h"

#include <filesystem>
#include <map>

#include "contract/command.h"
#include "contract/dialog_ids.h"
#include "host/app/utf8_path.h"
#include "platform/hostapi/hft.h"
#include "platform/ui/ui_driver.h"

namespace host::gui {
namespace {

MenuItemView View(const MenuBar::Entry& entry, std::map<std::string, size_t>& seen) {
  MenuItemView view{entry.title, entry.name, 0, entry.executes, {}};
  // Counted depth first, in menu order, as the host finds items by name.
  if (!entry.name.empty()) view.which = seen[entry.name]++;
  for (const MenuBar::Entry& child : entry.items) view.items.push_back(View(child, seen));
  return view;
}

}  // namespace

std::vector<DialogStep> Preselection(const RunRequest& options) {
  std::vector<DialogStep> steps;
  switch (options.source) {
    case RunSource::kFile:
      steps.push_back({VuiInputClick, contract::kRadioFile, 0, {}});
      steps.push_back({VuiInputText, contract::kEditFile, 0, options.path});
      break;
    case RunSource::kFolder:
      steps.push_back({VuiInputClick, contract::kRadioFolder, 0, {}});
      steps.push_back({VuiInputText, contract::kEditFolder, 0, options.path});
      if (options.recursive) steps.push_back({VuiInputCheck, contract::kCheckSubfolders, 1, {}});
      break;
    case RunSource::kActive:
      steps.push_back({VuiInputClick, contract::kRadioCurrentPdf, 0, {}});
      break;
    case RunSource::kRemembered:
      break;
  }
  return steps;
}

std::vector<MenuView> MainWindowModel::Menus() {
  std::vector<MenuView> menus;
  std::map<std::string, size_t> seen;
  for (const MenuBar::Entry& top : app_.server().menus().Entries()) {
    MenuView menu{top.title, {}};
    for (const MenuBar::Entry& item : top.items) menu.items.push_back(View(item, seen));
    menus.push_back(std::move(menu));
  }
  return menus;
}

bool MainWindowModel::Choose(const MenuItemView& item) {
  return item.executes && app_.ChooseCommand(item.command, item.which);
}

bool MainWindowModel::HasVerilune() {
  return !app_.server().menus().FindItems(contract::kCommandName).empty();
}

bool MainWindowModel::ChooseVerilune() {
  return app_.ChooseCommand(contract::kCommandName);
}

FileOpenOutcome MainWindowModel::OpenWithPicker(std::string* error) {
  VuiPicker picker{};
  picker.kind = VuiPickOpen;
  picker.origin = VuiOriginHost;
  picker.title = "Open";
  picker.filter = "PDF Files (*.pdf)|*.pdf||";
  // The host's open picker takes every file too.
  picker.flags = kAVOpenSaveAllowAllFlag;
  VuiPickResult result{};
  const int32_t answer = VuiPick(&picker, &result);
  if (answer == VuiPickCancel) return FileOpenOutcome::kCancelled;
  if (answer != VuiPickOk || result.count < 1 || result.paths[0] == nullptr) {
    *error = "the open dialog gave no file";
    return FileOpenOutcome::kFailed;
  }
  const std::string path = result.paths[0];
  return Open(path, error) ? FileOpenOutcome::kOpened : FileOpenOutcome::kFailed;
}

bool MainWindowModel::Open(const std::string& path, std::string* error) {
  if (!app_.OpenDocument(path, error)) return false;
  activeName_ = Utf8FromPath(PathFromUtf8(path).filename());
  activePath_ = path;
  return true;
}

}  // namespace host::gui
