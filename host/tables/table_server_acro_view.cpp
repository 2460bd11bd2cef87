// The AcroView table: the active document, the menus and the host's file dialogs.
#include "host/tables/table_server_impl.h"

#include "host/tables/host_dialogs.h"

namespace host::tables {
namespace {

// With no active document this answers null and reports no error.
AVDoc AppGetActiveDoc(ASErrorCode* error) {
  return Serve<AVDoc>(error, nullptr, [&] { return Server().activeDoc.get(); });
}

PDDoc DocGetPDDoc(ASErrorCode* error, AVDoc doc) {
  return Serve<PDDoc>(error, nullptr, [&] {
    // Only the current active view is accepted. Any other handle, including one from an earlier
    // active document, reports kASErrBadParameter.
    if (doc == nullptr || doc != Server().activeDoc.get()) throw HostFailure(kASErrBadParameter);
    return doc->doc;
  });
}

// The menu bar handle is the address of the server's MenuBar, cast. It is null while
// SetMenubarPresent(false) holds.
AVMenubar AppGetMenubar(ASErrorCode* error) {
  return Serve<AVMenubar>(error, nullptr, [&]() -> AVMenubar {
    auto& s = Server();
    return s.menubarPresent ? reinterpret_cast<AVMenubar>(&s.menus) : nullptr;
  });
}

// A handle is accepted only if it equals the one AppGetMenubar answers now. Hiding the menu bar
// makes earlier handles fail with kASErrBadParameter.
MenuBar& Bar(AVMenubar menubar) {
  auto& s = Server();
  if (!s.menubarPresent || menubar != reinterpret_cast<AVMenubar>(&s.menus)) {
    throw HostFailure(kASErrBadParameter);
  }
  return s.menus;
}

AVMenu MenubarAcquireMenuByName(ASErrorCode* error, AVMenubar menubar, const char* name) {
  return Serve<AVMenu>(error, nullptr, [&] { return Bar(menubar).AcquireMenuByName(name); });
}

// This operation and the menu operations after it reach the server's menus directly, without
// checking that the menu bar is present.
ASInt32 MenuGetNumMenuItems(ASErrorCode* error, AVMenu menu) {
  return Serve<ASInt32>(error, 0, [&] { return Server().menus.ItemCount(menu); });
}

AVMenuItem MenuAcquireMenuItemByIndex(ASErrorCode* error, AVMenu menu, ASInt32 index) {
  return Serve<AVMenuItem>(error, nullptr, [&] { return Server().menus.AcquireItemByIndex(menu, index); });
}

ASAtom MenuItemGetName(ASErrorCode* error, AVMenuItem item) {
  return Serve<ASAtom>(error, ASAtomNull, [&] { return Server().menus.ItemName(item); });
}

AVMenu MenuItemAcquireSubmenu(ASErrorCode* error, AVMenuItem item) {
  return Serve<AVMenu>(error, nullptr, [&] { return Server().menus.AcquireSubmenu(item); });
}

void MenuItemRelease(ASErrorCode* error, AVMenuItem item) {
  Serve<int>(error, 0, [&] {
    Server().menus.ReleaseItem(item);
    return 0;
  });
}

// The owner must be the server's default extension or one made by NewExtension.
AVMenu MenuNew(ASErrorCode* error, const char* title, const char* name, ExtensionID owner) {
  return Serve<AVMenu>(error, nullptr, [&] {
    if (!Server().KnownExtension(owner)) throw HostFailure(kASErrBadParameter);
    return Server().menus.NewMenu(title, name, owner);
  });
}

// The ASBool, char, flag and icon arguments are ignored; only title, name, submenu and owner reach
// the menus.
AVMenuItem MenuItemNew(ASErrorCode* error, const char* title, const char* name, AVMenu submenu, ASBool, char,
                       AVFlagBits16, AVIcon, ExtensionID owner) {
  return Serve<AVMenuItem>(error, nullptr, [&] {
    if (!Server().KnownExtension(owner)) throw HostFailure(kASErrBadParameter);
    return Server().menus.NewItem(title, name, submenu, owner);
  });
}

void MenuAddMenuItem(ASErrorCode* error, AVMenu menu, AVMenuItem item, ASInt32 index) {
  Serve<int>(error, 0, [&] {
    Server().menus.AddItem(menu, item, index);
    return 0;
  });
}

void MenuItemSetExecuteProc(ASErrorCode* error, AVMenuItem item, ASCallback proc, void* clientData) {
  Serve<int>(error, 0, [&] {
    ASCallbackOpaque* callback = nullptr;
    // A non-null proc must be a callback made by ASCallbackCreate. A null proc passes a null
    // callback on to SetExecute.
    if (proc != nullptr && (callback = Server().Callback(proc)) == nullptr)
      throw HostFailure(kASErrBadParameter);
    Server().menus.SetExecute(item, callback, clientData);
    return 0;
  });
}

ASInt32 MenuItemGetTitle(ASErrorCode* error, AVMenuItem item, char* buffer, ASInt32 bufferSize) {
  return Serve<ASInt32>(error, 0, [&] { return Server().menus.Title(item, buffer, bufferSize); });
}

void MenuRelease(ASErrorCode* error, AVMenu menu) {
  Serve<int>(error, 0, [&] {
    Server().menus.ReleaseMenu(menu);
    return 0;
  });
}

// The dialog parameters are read with TextOf and PathOf turning the caller's text and path objects
// into strings. The dialog runs only after that.
DialogAnswer RunHostDialog(int32_t kind, const AVOpenSaveDialogParamsRec* params) {
  return RunDialog(ReadDialogParams(kind, params, &TextOf, &PathOf));
}

// A cancelled dialog answers 0 and leaves outPaths and outCount as they were. An accepted one
// answers 1, and outFileSys is filled only when given.
ASBool AppOpenDialog(ASErrorCode* error, const AVOpenSaveDialogParamsRec* params, ASFileSys* outFileSys,
                     ASPathName** outPaths, ASUns16* outCount, ASUns16*) {
  return Serve<ASBool>(error, 0, [&]() -> ASBool {
    if (outPaths == nullptr || outCount == nullptr) throw HostFailure(kASErrBadParameter);
    const DialogAnswer answer = RunHostDialog(VuiPickOpen, params);
    if (!answer.ok) return 0;
    if (outFileSys != nullptr) *outFileSys = &Server().defaultFileSys;
    // The count is capped to fit the ASUns16 outCount: 70000 chosen paths give 65535, and the rest
    // are dropped.
    const std::size_t count = std::min<std::size_t>(answer.paths.size(), 0xffff);
    *outPaths = nullptr;
    *outCount = 0;
    // An accepted dialog with no paths answers 1 with a null array and a count of 0.
    if (count == 0) return 1;
    // The array comes from NewBlock, and each entry is a new live path object.
    auto* array = static_cast<ASPathName*>(NewBlock(count * sizeof(ASPathName)));
    for (std::size_t i = 0; i < count; ++i) array[i] = NewPath(answer.paths[i]);
    *outPaths = array;
    *outCount = static_cast<ASUns16>(count);
    return 1;
  });
}

// Save and folder dialogs answer one path object, or none.
ASBool SinglePathDialog(ASErrorCode* error, int32_t kind, const AVOpenSaveDialogParamsRec* params,
                        ASFileSys* outFileSys, ASPathName* outPath) {
  return Serve<ASBool>(error, 0, [&]() -> ASBool {
    if (outPath == nullptr) throw HostFailure(kASErrBadParameter);
    const DialogAnswer answer = RunHostDialog(kind, params);
    // On cancel, *outPath is left as it was. On accept, it is null when the dialog gave no path.
    if (!answer.ok) return 0;
    if (outFileSys != nullptr) *outFileSys = &Server().defaultFileSys;
    *outPath = answer.paths.empty() ? nullptr : NewPath(answer.paths.front());
    return 1;
  });
}

ASBool AppSaveDialog(ASErrorCode* error, const AVOpenSaveDialogParamsRec* params, ASFileSys* outFileSys,
                     ASPathName* outPath, ASUns16*) {
  return SinglePathDialog(error, VuiPickSave, params, outFileSys, outPath);
}

ASBool AppChooseFolderDialog(ASErrorCode* error, const AVOpenSaveDialogParamsRec* params,
                             ASFileSys* outFileSys, ASPathName* outPath) {
  return SinglePathDialog(error, VuiPickFolder, params, outFileSys, outPath);
}

}  // namespace

void InstallAcroView(TableServer::Impl& s) {
  Init(s, s.acroView);
  s.acroView.AVAppGetActiveDoc = &AppGetActiveDoc;
  s.acroView.AVDocGetPDDoc = &DocGetPDDoc;
  s.acroView.AVAppGetMenubar = &AppGetMenubar;
  s.acroView.AVMenubarAcquireMenuByName = &MenubarAcquireMenuByName;
  s.acroView.AVMenuGetNumMenuItems = &MenuGetNumMenuItems;
  s.acroView.AVMenuAcquireMenuItemByIndex = &MenuAcquireMenuItemByIndex;
  s.acroView.AVMenuItemGetName = &MenuItemGetName;
  s.acroView.AVMenuItemAcquireSubmenu = &MenuItemAcquireSubmenu;
  s.acroView.AVMenuItemRelease = &MenuItemRelease;
  s.acroView.AVMenuNew = &MenuNew;
  s.acroView.AVMenuItemNew = &MenuItemNew;
  s.acroView.AVMenuAddMenuItem = &MenuAddMenuItem;
  s.acroView.AVMenuItemSetExecuteProc = &MenuItemSetExecuteProc;
  s.acroView.AVMenuItemGetTitle = &MenuItemGetTitle;
  s.acroView.AVMenuRelease = &MenuRelease;
  // Seven top menus are added, in this order, before any plug-in can ask for them by name.
  for (const char* title : {"File", "Edit", "View", "Tools", "Extensions", "Window", "Help"}) {
    s.menus.AddTopMenu(title);
  }
  s.acroView.AVAppOpenDialog = &AppOpenDialog;
  s.acroView.AVAppSaveDialog = &AppSaveDialog;
  s.acroView.AVAppChooseFolderDialog = &AppChooseFolderDialog;
}

}  // namespace host::tables
