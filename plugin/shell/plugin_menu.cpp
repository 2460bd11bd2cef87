#include "plugin/shell/plugin_menu.h"

#include <cstring>

#include "contract/command.h"
#include "platform/hostapi/host_calls.h"
#include "platform/hostapi/module_tables.h"

namespace plugin {
namespace {

// Titles are compared as the host hands them out into buffers of this size.
constexpr ASInt32 kTitleBufferSize = 100;

struct MakerItem {
  bool found = false;
  AVMenu submenu = nullptr;
};

// The maker's item in `extensions`, told by its name. The found item is kept
// acquired: it stays in the menu bar for good anyway.
MakerItem FindMakerSubmenu(AVMenu extensions) {
  const ASAtom makerName = ASAtomFromString(kMakerItemName);
  // Re-read the count each time: other code may change the menu meanwhile.
  for (ASInt32 i = 0; i < AVMenuGetNumMenuItems(extensions); ++i) {
    AVMenuItem item = AVMenuAcquireMenuItemByIndex(extensions, i);
    if (item == nullptr) continue;
    if (AVMenuItemGetName(item) == makerName) return {true, AVMenuItemAcquireSubmenu(item)};
    AVMenuItemRelease(item);
  }
  return {};
}

// Creates the maker's submenu and hangs it at the end of `extensions`; null
// when its item could not be created.
AVMenu CreateMakerSubmenu(AVMenu extensions) {
  const ExtensionID owner = hostapi::Tables().extensionId;
  AVMenu submenu = AVMenuNew(kMakerItemTitle, kMakerMenuName, owner);
  if (submenu == nullptr) return nullptr;
  AVMenuItem item = AVMenuItemNew(kMakerItemTitle, kMakerItemName, submenu, 0, 0, 0, nullptr, owner);
  if (item == nullptr) {
    AVMenuRelease(submenu);
    return nullptr;
  }
  AVMenuAddMenuItem(extensions, item, APPEND_MENUITEM);
  return submenu;
}

// Puts `command` before the first item whose title is strictly greater, so
// the submenu stays sorted and an equal title keeps its place first.
void InsertSorted(AVMenu submenu, AVMenuItem command) {
  char commandTitle[kTitleBufferSize] = {};
  AVMenuItemGetTitle(command, commandTitle, kTitleBufferSize);
  const ASInt32 count = AVMenuGetNumMenuItems(submenu);
  for (ASInt32 i = 0; i < count; ++i) {
    AVMenuItem item = AVMenuAcquireMenuItemByIndex(submenu, i);
    if (item == nullptr) continue;
    char title[kTitleBufferSize] = {};
    AVMenuItemGetTitle(item, title, kTitleBufferSize);
    if (std::strcmp(commandTitle, title) < 0) {
      AVMenuAddMenuItem(submenu, command, i);
      return;
    }
    AVMenuItemRelease(item);
  }
  AVMenuAddMenuItem(submenu, command, APPEND_MENUITEM);
}

}  // namespace

bool InstallMenu() {
  AVMenubar menubar = AVAppGetMenubar();
  if (menubar == nullptr) return false;
  // Only checked for: a host without "Tools" is not one this plug-in runs in.
  if (AVMenubarAcquireMenuByName(menubar, "Tools") == nullptr) return false;

  AVMenu extensions = AVMenubarAcquireMenuByName(AVAppGetMenubar(), "Extensions");
  // Without "Extensions", or without the maker's submenu in it, the command
  // would be unreachable: it is not installed and initialisation fails, so
  // the host can say so instead of loading a plug-in nobody can use.
  if (extensions == nullptr) return false;
  const MakerItem maker = FindMakerSubmenu(extensions);
  AVMenu submenu = maker.found ? maker.submenu : CreateMakerSubmenu(extensions);
  if (submenu == nullptr) {
    AVMenuRelease(extensions);
    return false;
  }

  const ExtensionID owner = hostapi::Tables().extensionId;
  AVMenuItem command = AVMenuItemNew(kCommandTitle, contract::kCommandName, nullptr, 0, 0, 0, nullptr, owner);
  if (command == nullptr) {
    AVMenuRelease(extensions);
    return false;
  }
  AVMenuItemSetExecuteProc(command, ASCallbackCreate(owner, reinterpret_cast<ASProc>(&ExecuteCommand)),
                           nullptr);
  InsertSorted(submenu, command);
  AVMenuRelease(extensions);
  return true;
}

}  // namespace plugin
