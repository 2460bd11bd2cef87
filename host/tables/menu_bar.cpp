/*
 * Keeps the host's menu tree. menus_ and items_ own every menu and item made, top_ lists the
 * top-level menus in order, and each item or menu points back at what holds it. Table calls hand
 * out raw pointers from those owners and check each one with Owns before use, so a pointer the bar
 * never made throws a HostFailure instead of being read. Acquire and Release only move a counter,
 * and nothing is freed until the MenuBar goes. Item names are interned atoms, which FindItems,
 * Describe and Entries turn back into strings through the shared AtomTable.
 */
#include "host/tables/menu_bar.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "host/model/host_failure.h"

namespace host {
namespace {

// Turns a plug-in's C string into a std::string and refuses null.
std::string Text(const char* text) {
  if (text == nullptr) throw HostFailure(kASErrBadParameter);
  return text;
}

template <typename T>
bool Owns(const std::vector<std::unique_ptr<T>>& all, const T* object) {
  // This is a linear scan over every object made, so each check costs time in proportion to the
  // number of menus or items.
  return std::any_of(all.begin(), all.end(), [&](const auto& p) { return p.get() == object; });
}

}  // namespace

void MenuBar::AddTopMenu(std::string_view title) {
  // Top menus start with zero references and use the title as their name too.
  menus_.push_back(std::make_unique<AVMenuOpaque>());
  menus_.back()->title = title;
  menus_.back()->name = title;
  top_.push_back(menus_.back().get());
}

void MenuBar::RemoveTopMenu(std::string_view name) {
  // Only unlinks the menu from top_. It stays owned by menus_, so handles already given out still
  // point at live memory.
  std::erase_if(top_, [&](AVMenuOpaque* m) { return m->name == name; });
}

AVMenuOpaque* MenuBar::Menu(AVMenu menu) {
  if (menu == nullptr || !Owns(menus_, menu)) throw HostFailure(kASErrBadParameter);
  return menu;
}

AVMenuItemOpaque* MenuBar::Item(AVMenuItem item) {
  if (item == nullptr || !Owns(items_, item)) throw HostFailure(kASErrBadParameter);
  return item;
}

// Searches `menus` by name first, then goes depth-first through the submenus of their items, so a
// match at this level wins over a deeper one with the same name.
AVMenuOpaque* MenuBar::Find(const std::vector<AVMenuOpaque*>& menus, std::string_view name) {
  for (AVMenuOpaque* menu : menus) {
    if (menu->name == name) return menu;
  }
  for (AVMenuOpaque* menu : menus) {
    for (AVMenuItemOpaque* item : menu->items) {
      if (item->submenu == nullptr) continue;
      if (AVMenuOpaque* found = Find({item->submenu}, name)) return found;
    }
  }
  return nullptr;
}

AVMenu MenuBar::AcquireMenuByName(const char* name) {
  // Only menus reachable from top_ are found, so a NewMenu not yet hung below an added item is
  // not. A miss returns null and counts no reference.
  AVMenuOpaque* menu = Find(top_, Text(name));
  if (menu != nullptr) ++menu->references;
  return menu;
}

ASInt32 MenuBar::ItemCount(AVMenu menu) {
  return static_cast<ASInt32>(Menu(menu)->items.size());
}

AVMenuItem MenuBar::AcquireItemByIndex(AVMenu menu, ASInt32 index) {
  AVMenuOpaque* m = Menu(menu);
  // An index out of range gives a null answer, not a failure.
  if (index < 0 || static_cast<size_t>(index) >= m->items.size()) return nullptr;
  AVMenuItemOpaque* item = m->items[static_cast<size_t>(index)];
  ++item->references;
  return item;
}

ASAtom MenuBar::ItemName(AVMenuItem item) {
  return Item(item)->name;
}

AVMenu MenuBar::AcquireSubmenu(AVMenuItem item) {
  AVMenuOpaque* submenu = Item(item)->submenu;
  if (submenu != nullptr) ++submenu->references;
  return submenu;
}

void MenuBar::ReleaseItem(AVMenuItem item) {
  // The check comes before the decrement, so a surplus release throws and leaves the count at
  // zero.
  if (Item(item)->references <= 0) throw HostFailure(kASErrBadParameter);
  --item->references;
}

void MenuBar::ReleaseMenu(AVMenu menu) {
  if (Menu(menu)->references <= 0) throw HostFailure(kASErrBadParameter);
  --menu->references;
}

AVMenu MenuBar::NewMenu(const char* title, const char* name, ExtensionID owner) {
  auto menu = std::make_unique<AVMenuOpaque>();
  menu->title = Text(title);
  menu->name = Text(name);
  menu->owner = owner;
  // New objects start with one reference, which belongs to the caller.
  menu->references = 1;
  menus_.push_back(std::move(menu));
  return menus_.back().get();
}

AVMenuItem MenuBar::NewItem(const char* title, const char* name, AVMenu submenu, ExtensionID owner) {
  auto item = std::make_unique<AVMenuItemOpaque>();
  item->title = Text(title);
  item->name = atoms_.Intern(Text(name));
  if (submenu != nullptr) {
    AVMenuOpaque* sub = Menu(submenu);
    // A menu hangs from one item only, and never from inside itself.
    if (sub->parent != nullptr || std::find(top_.begin(), top_.end(), sub) != top_.end()) {
      throw HostFailure(kASErrBadParameter);
    }
    // Setting parent here makes any later NewItem refuse the same menu.
    sub->parent = item.get();
    item->submenu = sub;
  }
  item->owner = owner;
  item->references = 1;
  items_.push_back(std::move(item));
  return items_.back().get();
}

void MenuBar::AddItem(AVMenu menu, AVMenuItem item, ASInt32 index) {
  AVMenuOpaque* m = Menu(menu);
  AVMenuItemOpaque* i = Item(item);
  // An item goes into one menu only once, and adding it again throws.
  if (i->menu != nullptr) throw HostFailure(kASErrBadParameter);
  // Hanging a menu below one of its own items would make a cycle.
  for (AVMenuOpaque* up = m; up != nullptr; up = up->parent != nullptr ? up->parent->menu : nullptr) {
    if (up == i->submenu) throw HostFailure(kASErrBadParameter);
  }
  // A negative or too-large index appends, so index -1 or 9 on a 3-item menu puts the item at 3.
  const size_t at = index < 0 || static_cast<size_t>(index) > m->items.size() ? m->items.size()
                                                                              : static_cast<size_t>(index);
  m->items.insert(m->items.begin() + static_cast<std::ptrdiff_t>(at), i);
  i->menu = m;
}

void MenuBar::SetExecute(AVMenuItem item, ASCallbackOpaque* callback, void* clientData) {
  AVMenuItemOpaque* i = Item(item);
  i->execute = callback;
  i->clientData = clientData;
}

ASInt32 MenuBar::Title(AVMenuItem item, char* buffer, ASInt32 bufferSize) {
  const std::string& title = Item(item)->title;
  if (buffer != nullptr && bufferSize > 0) {
    // Copies at most bufferSize - 1 bytes and always terminates. The return is the full length, so
    // a result at or above bufferSize means the copy was cut short. For example, "Open" with
    // bufferSize 3 writes "Op" and returns 4.
    const size_t n = std::min(title.size(), static_cast<size_t>(bufferSize) - 1);
    std::memcpy(buffer, title.data(), n);
    buffer[n] = '\0';
  }
  return static_cast<ASInt32>(title.size());
}

std::vector<AVMenuItem> MenuBar::FindItems(std::string_view name) {
  std::vector<AVMenuItem> found;
  // Held in a std::function so that the lambda can call itself for submenus.
  std::function<void(const AVMenuOpaque*)> walk = [&](const AVMenuOpaque* menu) {
    for (AVMenuItemOpaque* item : menu->items) {
      const std::string* itemName = atoms_.Name(item->name);
      if (itemName != nullptr && *itemName == name) found.push_back(item);
      if (item->submenu != nullptr) walk(item->submenu);
    }
  };
  for (const AVMenuOpaque* menu : top_) walk(menu);
  return found;
}

std::string MenuBar::Describe() {
  std::string text;
  std::function<void(const AVMenuOpaque*, int)> walk = [&](const AVMenuOpaque* menu, int depth) {
    for (const AVMenuItemOpaque* item : menu->items) {
      text.append(static_cast<size_t>(depth) * 2, ' ');
      text += item->title;
      const std::string* name = atoms_.Name(item->name);
      // The bracketed command name is shown only when it differs from the title.
      if (name != nullptr && *name != item->title) text += " [" + *name + "]";
      text += '\n';
      if (item->submenu != nullptr) walk(item->submenu, depth + 1);
    }
  };
  for (const AVMenuOpaque* menu : top_) {
    text += menu->title + '\n';
    walk(menu, 1);
  }
  return text;
}

std::vector<MenuBar::Entry> MenuBar::Entries() {
  std::function<Entry(const AVMenuItemOpaque*)> entry = [&](const AVMenuItemOpaque* item) {
    const std::string* name = atoms_.Name(item->name);
    // executes is true only once a callback has been set through SetExecute.
    Entry e{item->title, name != nullptr ? *name : std::string(), item->execute != nullptr, {}};
    if (item->submenu != nullptr) {
      for (const AVMenuItemOpaque* child : item->submenu->items) e.items.push_back(entry(child));
    }
    return e;
  };
  std::vector<Entry> entries;
  for (const AVMenuOpaque* menu : top_) {
    // Top menus carry their plain name and never execute.
    Entry top{menu->title, menu->name, false, {}};
    for (const AVMenuItemOpaque* item : menu->items) top.items.push_back(entry(item));
    entries.push_back(std::move(top));
  }
  return entries;
}

}  // namespace host
