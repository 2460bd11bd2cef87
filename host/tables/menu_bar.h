// The host's menus: a menu bar of named menus whose items may carry a
// submenu or an execute callback. Plug-ins reach it through the AcroView
// table; the host itself finds and runs commands by name.
//
// Menus and items live as long as the menu bar: acquiring and releasing only
// counts references, so a plug-in that forgets a release leaks nothing, and
// one that releases too often is told so.
#ifndef HOST_TABLES_MENU_BAR_H_
#define HOST_TABLES_MENU_BAR_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/tables/atom_table.h"
#include "platform/hostapi/host_types.h"

struct ASCallbackOpaque {
  ExtensionID owner;
  ASProc proc;
};

struct AVMenuOpaque {
  std::string title;
  std::string name;
  ExtensionID owner = nullptr;  // null for the host's own menus
  std::vector<AVMenuItemOpaque*> items;
  AVMenuItemOpaque* parent = nullptr;  // the item it hangs from, if any
  int references = 0;
};

struct AVMenuItemOpaque {
  std::string title;
  ASAtom name = ASAtomNull;
  AVMenuOpaque* submenu = nullptr;
  ExtensionID owner = nullptr;
  ASCallbackOpaque* execute = nullptr;
  void* clientData = nullptr;
  AVMenuOpaque* menu = nullptr;  // the menu it was added to, if any
  int references = 0;
};

namespace host {

class MenuBar {
 public:
  explicit MenuBar(AtomTable& atoms) : atoms_(atoms) {}

  // The host's own top-level menus, in order.
  void AddTopMenu(std::string_view title);
  // Takes a top-level menu away (for hosts without it).
  void RemoveTopMenu(std::string_view name);

  // Table operations. Every failure is a thrown HostFailure.
  AVMenu AcquireMenuByName(const char* name);
  ASInt32 ItemCount(AVMenu menu);
  AVMenuItem AcquireItemByIndex(AVMenu menu, ASInt32 index);
  ASAtom ItemName(AVMenuItem item);
  AVMenu AcquireSubmenu(AVMenuItem item);
  void ReleaseItem(AVMenuItem item);
  void ReleaseMenu(AVMenu menu);
  AVMenu NewMenu(const char* title, const char* name, ExtensionID owner);
  AVMenuItem NewItem(const char* title, const char* name, AVMenu submenu, ExtensionID owner);
  void AddItem(AVMenu menu, AVMenuItem item, ASInt32 index);
  void SetExecute(AVMenuItem item, ASCallbackOpaque* callback, void* clientData);
  ASInt32 Title(AVMenuItem item, char* buffer, ASInt32 bufferSize);

  // The items reachable from the menu bar whose name is `name`, in menu
  // order (depth first).
  std::vector<AVMenuItem> FindItems(std::string_view name);
  // The menu bar as text, one line per item, indented by depth:
  // "Extensions" / "  Vantrel" / "    Verilune... [VANT:Verilune]".
  std::string Describe();

  // The menu bar for a host that draws it: each top menu with its items,
  // each item with its command name and whether choosing it does anything.
  struct Entry {
    std::string title;
    std::string name;
    bool executes = false;
    std::vector<Entry> items;
  };
  std::vector<Entry> Entries();

 private:
  AVMenuOpaque* Menu(AVMenu menu);
  AVMenuItemOpaque* Item(AVMenuItem item);
  AVMenuOpaque* Find(const std::vector<AVMenuOpaque*>& menus, std::string_view name);

  AtomTable& atoms_;
  std::vector<std::unique_ptr<AVMenuOpaque>> menus_;
  std::vector<std::unique_ptr<AVMenuItemOpaque>> items_;
  std::vector<AVMenuOpaque*> top_;
};

}  // namespace host

#endif  // HOST_TABLES_MENU_BAR_H_
