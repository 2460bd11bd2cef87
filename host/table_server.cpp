/*
 * Serves the plug-in's host function tables. Each entry point runs its body through Serve, which
 * turns any exception into an error code in the caller's slot and returns a neutral value. Handles
 * given to the plug-in are addresses of host objects kept in Impl's sets. Live admits a handle
 * only while it is in its set, and the destructor frees whatever was never released. gCurrent
 * links the free functions to the one current server; the constructor sets it and the destructor
 * clears it. Documents the plug-in opens are reported to the OpenJournal, and the first error
 * raised while one is open is recorded against it.
 */
#include "host/table_server.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <new>
#include <unordered_set>

#include "host/atom_table.h"
#include "host/di_path.h"
#include "host/host_dialogs.h"
#include "host/host_failure.h"
#include "host/open_journal.h"
#include "host/xmp_text.h"
#include "platform/hostapi/hft_entries.h"

struct ASTextOpaque {
  std::string text;
};
struct ASPathNameOpaque {
  std::string path;
};
struct ASFileSysOpaque {};
struct ASFileOpaque {
  std::string path;  // as opened; empty for a document never saved
};
// `file` is embedded, so an ASFile handle is `&doc->file` and DocOfFile maps it back. `recordPath`
// and `firstError` are what DocClose hands to the journal.
struct PDDocOpaque {
  std::unique_ptr<host::PdfDocument> doc;
  ASFileOpaque file;
  std::string recordPath;               // the path the open journal knows it by
  ASErrorCode firstError = kASErrNone;  // the first error raised while it was examined
};
struct ExtensionIDOpaque {};
// Points at a document that is also in Impl::docs. CloseActiveDocument deletes it.
struct AVDocOpaque {
  PDDocOpaque* doc;
};

namespace host {

struct TableServer::Impl {
  explicit Impl(PdfModel& m) : model(m) {}

  PdfModel& model;
  AtomTable atoms;
  MenuBar menus{atoms};
  bool menubarPresent = true;
  // A deque, so emplace_back never moves earlier elements. Their addresses are the ExtensionIDs
  // handed out.
  std::deque<ExtensionIDOpaque> extensions;
  // Held by unique_ptr so a callback handle keeps its address as the vector grows.
  std::vector<std::unique_ptr<ASCallbackOpaque>> callbacks;
  std::unique_ptr<AVDocOpaque> activeDoc;
  bool sandboxed = false;
  TableServer::BrokerLauncher brokerLauncher;
  // Every table name and version asked for, including refused ones, in order. Read back through
  // Requests().
  std::vector<std::pair<std::string, ASUns32>> requests;
  OpenJournal* journal = nullptr;
  // The document a plug-in opened last and has not closed: errors raised
  // meanwhile are its checks failing.
  PDDocOpaque* examined = nullptr;

  CoreHFTRec core{};
  AcroSupportHFTRec acroSupport{};
  CosHFTRec cos{};
  PDModelHFTRec pdModel{};
  PDFEditWriteHFTRec pdfEditWrite{};
  PDFEditReadHFTRec pdfEditRead{};
  PDSysFontHFTRec pdSysFont{};
  PagePDEContentHFTRec pagePdeContent{};
  AcroViewHFTRec acroView{};
  PDSWriteHFTRec pdsWrite{};
  PDSReadHFTRec pdsRead{};
  WinHFTRec win{};
  ASExtraHFTRec asExtra{};
  PDMetadataHFTRec pdMetadata{};
  AcroColorHFTRec acroColor{};
  SandboxHFTRec sandbox{};
  // Indexed by hostapi::Index and filled by Init. ExtensionMgrGetHFT and IsValid search it, and
  // the constructor checks that no entry is left null.
  HFTHeader* headers[hostapi::kTableCount] = {};

  // The one file system served. CheckFileSys accepts it or null.
  ASFileSysOpaque defaultFileSys;
  ExtensionIDOpaque extension;
  // Objects currently held by the plug-in. Live refuses any pointer not found here, and ~Impl
  // frees what remains.
  std::unordered_set<ASPathNameOpaque*> paths;
  std::unordered_set<PDDocOpaque*> docs;
  std::unordered_set<ASTextOpaque*> texts;
  std::unordered_set<void*> blocks;  // memory handed out for ASfree

  // The setup data's own extension, or one made by NewExtension.
  bool KnownExtension(ExtensionID id) const {
    if (id == &extension) return true;
    return std::any_of(extensions.begin(), extensions.end(), [&](const auto& e) { return &e == id; });
  }

  ASCallbackOpaque* Callback(ASCallback callback) const {
    for (const auto& c : callbacks) {
      if (c.get() == callback) return c.get();
    }
    return nullptr;
  }

  // The active document's PDDocOpaque is in `docs` too, so it is freed here. activeDoc itself
  // frees only the view wrapper.
  ~Impl() {
    for (auto* p : paths) delete p;
    for (auto* d : docs) delete d;
    for (auto* t : texts) delete t;
    for (void* b : blocks) std::free(b);
  }
};

namespace {

// Set by the constructor and cleared by the destructor. While it is null, Server throws
// kASErrGeneral, which Serve turns into an error code.
TableServer::Impl* gCurrent = nullptr;

TableServer::Impl& Server() {
  if (gCurrent == nullptr) throw HostFailure(kASErrGeneral);
  return *gCurrent;
}

// Runs one host operation: whatever it throws becomes an error code in the
// caller's slot, and the neutral result goes back.
template <typename R, typename F>
R Serve(ASErrorCode* error, R neutral, F&& body) noexcept {
  ASErrorCode code = kASErrNone;
  try {
    return body();
  } catch (const HostFailure& failure) {
    code = failure.code();
  } catch (const std::bad_alloc&) {
    code = kASErrNoMemory;
  } catch (...) {
    code = kASErrGeneral;
  }
  // Only the first failure while a document is being examined sticks, so its journal entry names
  // the error that came first.
  if (gCurrent != nullptr && gCurrent->examined != nullptr && gCurrent->examined->firstError == kASErrNone) {
    gCurrent->examined->firstError = code;
  }
  if (error != nullptr) *error = code;
  return neutral;
}

// A handle counts only while it is in its set. For example, a path passed to FileSysReleasePath
// and then used again gets kASErrBadParameter.
template <typename T>
T* Live(const std::unordered_set<T*>& set, T* object) {
  if (object == nullptr || set.count(object) == 0) throw HostFailure(kASErrBadParameter);
  return object;
}

// A CosObj is the model's node pointer cast. Handle does the reverse.
CosNode* Node(CosObj obj) {
  if (obj == nullptr) throw HostFailure(kASErrBadParameter);
  return reinterpret_cast<CosNode*>(obj);
}

CosObj Handle(CosNode* node) {
  return reinterpret_cast<CosObj>(node);
}

const std::string& AtomName(ASAtom atom) {
  const std::string* name = Server().atoms.Name(atom);
  if (name == nullptr) throw HostFailure(kASErrBadParameter);
  return *name;
}

// Null stands for the default file system.
void CheckFileSys(ASFileSys fileSys) {
  if (fileSys != nullptr && fileSys != &Server().defaultFileSys) throw HostFailure(kASErrBadParameter);
}

ASPathName NewPath(const std::string& text) {
  auto path = std::make_unique<ASPathNameOpaque>();
  path->path = text;
  Server().paths.insert(path.get());
  return path.release();
}

// Core

HFT ExtensionMgrGetHFT(ASErrorCode* error, ASAtom name, ASUns32 version) {
  // The request is recorded before the lookup. A table whose version is 0 is withheld. Otherwise
  // it answers when its version is at least the one asked: served at 0x90000, a request for
  // 0x60000 gets the header, and one for 0xA0000 gets null. An unknown name also gets null, with
  // no error.
  return Serve<HFT>(error, nullptr, [&]() -> HFT {
    auto& s = Server();
    const std::string& tableName = AtomName(name);
    s.requests.emplace_back(tableName, version);
    for (size_t i = 0; i < hostapi::kTableCount; ++i) {
      if (tableName != hostapi::kTableNames[i]) continue;
      const HFTHeader* header = s.headers[i];
      return header->version != 0 && header->version >= version ? header : nullptr;
    }
    return nullptr;
  });
}

ASAtom AtomFromString(ASErrorCode* error, const char* text) {
  return Serve<ASAtom>(error, ASAtomNull, [&] {
    if (text == nullptr) throw HostFailure(kASErrBadParameter);
    return Server().atoms.Intern(text);
  });
}

ASCallback CallbackCreate(ASErrorCode* error, ExtensionID extension, ASProc proc) {
  return Serve<ASCallback>(error, nullptr, [&] {
    auto& s = Server();
    if (proc == nullptr || !s.KnownExtension(extension)) throw HostFailure(kASErrBadParameter);
    // The record is owned by `callbacks`. Its address is the handle, which MenuItemSetExecuteProc
    // and CallbackProc look up.
    s.callbacks.push_back(std::make_unique<ASCallbackOpaque>(ASCallbackOpaque{extension, proc}));
    return s.callbacks.back().get();
  });
}

// AcroSupport

ASPathName FileSysCreatePathName(ASErrorCode* error, ASFileSys fileSys, ASAtom pathType, const void* pathData,
                                 const void* mustBeZero) {
  return Serve<ASPathName>(error, nullptr, [&] {
    CheckFileSys(fileSys);
    // Only the "Cstring" path type is accepted. `pathData` is read as a NUL-terminated string and
    // copied into a new path object.
    if (pathData == nullptr || mustBeZero != nullptr || AtomName(pathType) != "Cstring") {
      throw HostFailure(kASErrBadParameter);
    }
    return NewPath(static_cast<const char*>(pathData));
  });
}

void FileSysReleasePath(ASErrorCode* error, ASFileSys fileSys, ASPathName path) {
  Serve<int>(error, 0, [&] {
    CheckFileSys(fileSys);
    // Releasing null does nothing. Otherwise the handle is removed from the set before it is
    // deleted, so later uses of it are refused.
    if (path == nullptr) return 0;
    Server().paths.erase(Live(Server().paths, path));
    delete path;
    return 0;
  });
}

// Found by scanning every open document. A document with an empty path (never saved, or forgotten
// by ForgetActiveDocumentFile) has no file to answer for.
PDDocOpaque* DocOfFile(ASFile file) {
  if (file == nullptr) throw HostFailure(kASErrBadParameter);
  for (PDDocOpaque* doc : Server().docs) {
    if (&doc->file == file && !file->path.empty()) return doc;
  }
  throw HostFailure(kASErrBadParameter);
}

ASFileSys FileGetFileSys(ASErrorCode* error, ASFile file) {
  return Serve<ASFileSys>(error, nullptr, [&] {
    DocOfFile(file);
    return &Server().defaultFileSys;
  });
}

ASPathName FileAcquirePathName(ASErrorCode* error, ASFile file) {
  // Each call makes a new path object, which the plug-in must release.
  return Serve<ASPathName>(error, nullptr, [&] { return NewPath(DocOfFile(file)->file.path); });
}

char* FileSysDisplayStringFromPath(ASErrorCode* error, ASFileSys fileSys, ASPathName path) {
  return Serve<char*>(error, nullptr, [&] {
    CheckFileSys(fileSys);
    const std::string& text = Live(Server().paths, path)->path;
    // A malloc'd copy is registered in `blocks` so that ASfree will take it.
    char* block = static_cast<char*>(std::malloc(text.size() + 1));
    if (block == nullptr) throw std::bad_alloc();
    std::memcpy(block, text.c_str(), text.size() + 1);
    Server().blocks.insert(block);
    return block;
  });
}

void Free(ASErrorCode* error, void* block) {
  Serve<int>(error, 0, [&] {
    if (block == nullptr) return 0;
    // Only blocks this host handed out are freed. An unknown pointer is refused and left alone.
    if (Server().blocks.erase(block) == 0) throw HostFailure(kASErrBadParameter);
    std::free(block);
    return 0;
  });
}

ASBool IsValid(ASErrorCode* error, HFT table) {
  return Serve<ASBool>(error, 0, [&]() -> ASBool {
    for (const HFTHeader* header : Server().headers) {
      // Only a served header with a non-zero version counts, so a table withheld by
      // SetTableVersion(…, 0) reads as invalid.
      if (header == table && header->version != 0) return 1;
    }
    return 0;
  });
}

// PDModel

PDDoc DocOpen(ASErrorCode* error, ASPathName path, ASFileSys fileSys, PDAuthProc, ASBool doRepair) {
  // No password is ever asked for: a document that needs one fails to open.
  return Serve<PDDoc>(error, nullptr, [&] {
    CheckFileSys(fileSys);
    auto& s = Server();
    auto doc = std::make_unique<PDDocOpaque>();
    doc->file.path = Live(s.paths, path)->path;
    ASErrorCode failure = kASErrNone;
    try {
      // Model failures are caught here first, so the journal can record NotOpened with the code
      // before the failure is rethrown through Serve.
      doc->doc = s.model.Open(doc->file.path, doRepair != 0);
    } catch (const HostFailure& f) {
      failure = f.code();
    } catch (const std::bad_alloc&) {
      failure = kASErrNoMemory;
    } catch (...) {
      failure = kASErrGeneral;
    }
    if (failure != kASErrNone) {
      if (s.journal != nullptr) s.journal->NotOpened(doc->file.path, failure);
      throw HostFailure(failure);
    }
    // The journal may name the document differently from its path. That name is kept for Closed.
    doc->recordPath = s.journal != nullptr ? s.journal->Opened(doc->file.path) : doc->file.path;
    s.docs.insert(doc.get());
    // From now until it closes, errors raised by any entry point are recorded against this
    // document.
    s.examined = doc.get();
    return doc.release();
  });
}

void DocClose(ASErrorCode* error, PDDoc doc) {
  Serve<int>(error, 0, [&] {
    // The active document's view owns it; only the host closes it.
    auto& active = Server().activeDoc;
    // The active document is refused before anything else, so its view keeps a live PDDoc.
    if (active != nullptr && active->doc == doc) throw HostFailure(kASErrBadParameter);
    auto& s = Server();
    s.docs.erase(Live(s.docs, doc));
    if (s.examined == doc) s.examined = nullptr;
    // Owned from here on. The journal call below still reads it, and it is freed on return.
    const std::unique_ptr<PDDocOpaque> closed(doc);
    if (s.journal != nullptr) s.journal->Closed(closed->recordPath, closed->firstError);
    return 0;
  });
}

CosDoc DocGetCosDoc(ASErrorCode* error, PDDoc doc) {
  // A CosDoc is the PDDoc address itself. DocGetRoot casts it back and checks it against `docs`.
  return Serve<CosDoc>(error, nullptr, [&] { return reinterpret_cast<CosDoc>(Live(Server().docs, doc)); });
}

ASFile DocGetFile(ASErrorCode* error, PDDoc doc) {
  return Serve<ASFile>(error, nullptr, [&]() -> ASFile {
    ASFileOpaque& file = Live(Server().docs, doc)->file;
    // Null for a document with no path, matching DocOfFile.
    return file.path.empty() ? nullptr : &file;
  });
}

// AcroView

AVDoc AppGetActiveDoc(ASErrorCode* error) {
  return Serve<AVDoc>(error, nullptr, [&] { return Server().activeDoc.get(); });
}

PDDoc DocGetPDDoc(ASErrorCode* error, AVDoc doc) {
  return Serve<PDDoc>(error, nullptr, [&] {
    // Only the one active view is known. Any other AVDoc is refused.
    if (doc == nullptr || doc != Server().activeDoc.get()) throw HostFailure(kASErrBadParameter);
    return doc->doc;
  });
}

// Cos

CosObj DocGetRoot(ASErrorCode* error, CosDoc cosDoc) {
  return Serve<CosObj>(error, nullptr, [&] {
    PDDocOpaque* doc = Live(Server().docs, reinterpret_cast<PDDocOpaque*>(cosDoc));
    return Handle(doc->doc->Root());
  });
}

CosObj DictGet(ASErrorCode* error, CosObj dict, ASAtom key) {
  return Serve<CosObj>(error, nullptr, [&] { return Handle(Node(dict)->DictGet(AtomName(key))); });
}

CosType ObjGetType(ASErrorCode* error, CosObj obj) {
  return Serve<CosType>(error, CosNull, [&] { return Node(obj)->Type(); });
}

ASBool BooleanValue(ASErrorCode* error, CosObj obj) {
  return Serve<ASBool>(error, 0, [&]() -> ASBool { return Node(obj)->BooleanValue() ? 1 : 0; });
}

// PDMetadata

ASText GetXAPMetadata(ASErrorCode* error, PDDoc doc) {
  return Serve<ASText>(error, nullptr, [&]() -> ASText {
    auto& s = Server();
    std::optional<std::string> packet = Live(s.docs, doc)->doc->XmpPacket();
    // No packet means null with no error.
    if (!packet) return nullptr;
    auto text = std::make_unique<ASTextOpaque>();
    // Kept in a new text object that the plug-in reads through TextGetEncodedText and frees with
    // TextDestroy.
    text->text = XmpToEightBit(*packet);
    s.texts.insert(text.get());
    return text.release();
  });
}

// ASExtra

const char* TextGetEncodedText(ASErrorCode* error, ASText text, ASInt32 format) {
  return Serve<const char*>(error, nullptr, [&] {
    if (format != kASTextEightBit) throw HostFailure(kASErrBadParameter);
    // Eight-bit is the only format served. The pointer lasts until TextDestroy frees the object.
    return Live(Server().texts, text)->text.c_str();
  });
}

void TextDestroy(ASErrorCode* error, ASText text) {
  Serve<int>(error, 0, [&] {
    if (text == nullptr) return 0;
    Server().texts.erase(Live(Server().texts, text));
    delete text;
    return 0;
  });
}

// AcroView menus

AVMenubar AppGetMenubar(ASErrorCode* error) {
  return Serve<AVMenubar>(error, nullptr, [&]() -> AVMenubar {
    auto& s = Server();
    return s.menubarPresent ? reinterpret_cast<AVMenubar>(&s.menus) : nullptr;
  });
}

MenuBar& Bar(AVMenubar menubar) {
  auto& s = Server();
  // The menubar handle is the address of `menus`. Once SetMenubarPresent(false) is called, it is
  // refused here and AppGetMenubar answers null.
  if (!s.menubarPresent || menubar != reinterpret_cast<AVMenubar>(&s.menus)) {
    throw HostFailure(kASErrBadParameter);
  }
  return s.menus;
}

AVMenu MenubarAcquireMenuByName(ASErrorCode* error, AVMenubar menubar, const char* name) {
  return Serve<AVMenu>(error, nullptr, [&] { return Bar(menubar).AcquireMenuByName(name); });
}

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

AVMenu MenuNew(ASErrorCode* error, const char* title, const char* name, ExtensionID owner) {
  return Serve<AVMenu>(error, nullptr, [&] {
    if (!Server().KnownExtension(owner)) throw HostFailure(kASErrBadParameter);
    return Server().menus.NewMenu(title, name, owner);
  });
}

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
    // A null proc is passed on as null. A non-null one must be a callback this host created.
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

// SandboxHFT

ASBool AppGetIsSandboxed(ASErrorCode* error) {
  return Serve<ASBool>(error, 0, [&]() -> ASBool { return Server().sandboxed ? 1 : 0; });
}

int64_t AppLaunchBroker(ASErrorCode* error, const uint16_t* exeName) {
  return Serve<int64_t>(error, -1, [&]() -> int64_t {
    if (exeName == nullptr) throw HostFailure(kASErrBadParameter);
    std::u16string name;
    // Copies NUL-terminated 16-bit units. -1 is the answer when no launcher is set or when
    // anything fails.
    for (const uint16_t* c = exeName; *c != 0; ++c) name.push_back(static_cast<char16_t>(*c));
    auto& launcher = Server().brokerLauncher;
    return launcher ? launcher(name) : -1;
  });
}

// Host memory, text and path objects made for the plug-in.

void* NewBlock(std::size_t size) {
  // A request for zero bytes still gets one byte, so a distinct non-null block is registered for
  // ASfree.
  void* block = std::malloc(size != 0 ? size : 1);
  if (block == nullptr) throw std::bad_alloc();
  Server().blocks.insert(block);
  return block;
}

// Also handed to ReadDialogParams, which reads the dialog parameters' text and path objects
// through them.
std::string TextOf(ASText text) {
  return Live(Server().texts, text)->text;
}

std::string PathOf(ASPathName path) {
  return Live(Server().paths, path)->path;
}

char* DIPathFromPath(ASErrorCode* error, ASFileSys fileSys, ASPathName path, ASPathName relativeToThis) {
  return Serve<char*>(error, nullptr, [&] {
    CheckFileSys(fileSys);
    // Only absolute conversion is served. A path relative to another is refused.
    if (relativeToThis != nullptr) throw HostFailure(kASErrBadParameter);
    const std::string di = DIPathFromNative(PathOf(path));
    char* text = static_cast<char*>(NewBlock(di.size() + 1));
    std::memcpy(text, di.c_str(), di.size() + 1);
    return text;
  });
}

ASFileSys GetDefaultFileSys(ASErrorCode* error) {
  return Serve<ASFileSys>(error, nullptr, [&] { return &Server().defaultFileSys; });
}

ASText TextFromScriptText(ASErrorCode* error, const char* text, ASInt32) {
  return Serve<ASText>(error, nullptr, [&] {
    if (text == nullptr) throw HostFailure(kASErrBadParameter);
    auto object = std::make_unique<ASTextOpaque>();
    object->text = text;
    Server().texts.insert(object.get());
    return object.release();
  });
}

// AcroView

DialogAnswer RunHostDialog(int32_t kind, const AVOpenSaveDialogParamsRec* params) {
  return RunDialog(ReadDialogParams(kind, params, &TextOf, &PathOf));
}

ASBool AppOpenDialog(ASErrorCode* error, const AVOpenSaveDialogParamsRec* params, ASFileSys* outFileSys,
                     ASPathName** outPaths, ASUns16* outCount, ASUns16*) {
  return Serve<ASBool>(error, 0, [&]() -> ASBool {
    if (outPaths == nullptr || outCount == nullptr) throw HostFailure(kASErrBadParameter);
    const DialogAnswer answer = RunHostDialog(VuiPickOpen, params);
    // On cancel, 0 is returned with the outputs untouched.
    if (!answer.ok) return 0;
    if (outFileSys != nullptr) *outFileSys = &Server().defaultFileSys;
    // The count is an ASUns16, so at most 0xffff paths go back. For example, 70000 picks return
    // 65535 and the rest are dropped.
    const std::size_t count = std::min<std::size_t>(answer.paths.size(), 0xffff);
    *outPaths = nullptr;
    *outCount = 0;
    // Answered but empty: 1, with a null array and a zero count.
    if (count == 0) return 1;
    // The array is a host block for ASfree, and each path in it must be released separately.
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

// The version each table is served at unless a test says otherwise.
constexpr ASUns32 kDefaultVersion = 0x90000;

template <typename Rec>
void Init(TableServer::Impl& s, Rec& rec) {
  // Sets the size and registers the header at the table's index. SetTableVersion may change the
  // version afterwards.
  rec.header.version = kDefaultVersion;
  rec.header.size = sizeof(Rec);
  s.headers[hostapi::Index(hostapi::TableOf<Rec>::id)] = &rec.header;
}

}  // namespace

TableServer::TableServer(PdfModel& model) : impl_(std::make_unique<Impl>(model)) {
  Impl& s = *impl_;
  Init(s, s.core);
  s.core.ASExtensionMgrGetHFT = &ExtensionMgrGetHFT;
  s.core.ASAtomFromString = &AtomFromString;
  s.core.ASCallbackCreate = &CallbackCreate;
  Init(s, s.acroSupport);
  s.acroSupport.ASFileSysCreatePathName = &FileSysCreatePathName;
  s.acroSupport.ASFileSysReleasePath = &FileSysReleasePath;
  s.acroSupport.HFTIsValid = &IsValid;
  s.acroSupport.ASFileSysDIPathFromPath = &DIPathFromPath;
  s.acroSupport.ASGetDefaultFileSys = &GetDefaultFileSys;
  s.acroSupport.ASfree = &Free;
  s.acroSupport.ASFileGetFileSys = &FileGetFileSys;
  s.acroSupport.ASFileAcquirePathName = &FileAcquirePathName;
  s.acroSupport.ASFileSysDisplayStringFromPath = &FileSysDisplayStringFromPath;
  Init(s, s.cos);
  s.cos.CosDocGetRoot = &DocGetRoot;
  s.cos.CosDictGet = &DictGet;
  s.cos.CosObjGetType = &ObjGetType;
  s.cos.CosBooleanValue = &BooleanValue;
  Init(s, s.pdModel);
  s.pdModel.PDDocOpen = &DocOpen;
  s.pdModel.PDDocClose = &DocClose;
  s.pdModel.PDDocGetCosDoc = &DocGetCosDoc;
  s.pdModel.PDDocGetFile = &DocGetFile;
  Init(s, s.asExtra);
  s.asExtra.ASTextGetEncodedText = &TextGetEncodedText;
  s.asExtra.ASTextDestroy = &TextDestroy;
  s.asExtra.ASTextFromScriptText = &TextFromScriptText;
  Init(s, s.pdMetadata);
  s.pdMetadata.PDDocGetXAPMetadata = &GetXAPMetadata;
  Init(s, s.sandbox);
  s.sandbox.SbxAppGetIsSandboxed = &AppGetIsSandboxed;
  s.sandbox.SbxAppLaunchBroker = &AppLaunchBroker;
  // Overrides the default version that Init just set, so the sandbox table is served at its own
  // version.
  s.sandbox.header.version = 0x20000;
  Init(s, s.pdfEditWrite);
  Init(s, s.pdfEditRead);
  Init(s, s.pdSysFont);
  Init(s, s.pagePdeContent);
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
  // The top-level menus exist before any plug-in asks for them by name.
  for (const char* title : {"File", "Edit", "View", "Tools", "Extensions", "Window", "Help"}) {
    s.menus.AddTopMenu(title);
  }
  s.acroView.AVAppOpenDialog = &AppOpenDialog;
  s.acroView.AVAppSaveDialog = &AppSaveDialog;
  s.acroView.AVAppChooseFolderDialog = &AppChooseFolderDialog;
  Init(s, s.pdsWrite);
  Init(s, s.pdsRead);
  Init(s, s.win);
  Init(s, s.acroColor);
  // A table served with a hole would answer "no operation" only when a
  // module first calls it; refuse to start instead.
  for (std::size_t i = 0; i < hostapi::kTableCount; ++i) {
    // A missing header is caught here too, so later lookups in `headers` never meet null.
    if (s.headers[i] == nullptr || hostapi::EmptyEntries(*s.headers[i]) != 0) {
      std::fprintf(stderr, "host table %s is served with an empty operation slot\n", hostapi::kTableNames[i]);
      std::abort();
    }
  }
  // Set last, once every table is complete. A later server replaces this one, and this destructor
  // then leaves it alone.
  gCurrent = impl_.get();
}

TableServer::~TableServer() {
  if (gCurrent == impl_.get()) gCurrent = nullptr;
}

void TableServer::SetTableVersion(hostapi::TableId id, ASUns32 version) {
  // A version of 0 withholds the table from ExtensionMgrGetHFT and IsValid.
  impl_->headers[hostapi::Index(id)]->version = version;
}

void TableServer::SetSandboxed(bool sandboxed) {
  impl_->sandboxed = sandboxed;
}

void TableServer::SetOpenJournal(OpenJournal* journal) {
  impl_->journal = journal;
}

void TableServer::SetBrokerLauncher(BrokerLauncher launcher) {
  impl_->brokerLauncher = std::move(launcher);
}

PISetupDataRec TableServer::SetupData() {
  return SetupData(&impl_->extension);
}

PISetupDataRec TableServer::SetupData(ExtensionID extension) {
  PISetupDataRec setup{};
  setup.handshakeVersion = HOST_HANDSHAKE_V0200;
  setup.extensionID = extension;
  // The core table is the plug-in's way in. It reaches every other table through
  // ExtensionMgrGetHFT.
  setup.coreHFT = &impl_->core.header;
  return setup;
}

ExtensionID TableServer::NewExtension() {
  // The deque keeps this address valid for as long as the server lives.
  return &impl_->extensions.emplace_back();
}

ASProc TableServer::CallbackProc(ASCallback callback) const {
  const ASCallbackOpaque* c = impl_->Callback(callback);
  return c != nullptr ? c->proc : nullptr;
}

ExtensionID TableServer::CallbackOwner(ASCallback callback) const {
  const ASCallbackOpaque* c = impl_->Callback(callback);
  return c != nullptr ? c->owner : nullptr;
}

MenuBar& TableServer::menus() {
  return impl_->menus;
}

void TableServer::SetMenubarPresent(bool present) {
  impl_->menubarPresent = present;
}

bool TableServer::OpenActiveDocument(const std::string& path, ASErrorCode* error) {
  // Any previous active document is closed first, so at most one exists.
  CloseActiveDocument();
  auto doc = std::make_unique<PDDocOpaque>();
  try {
    // Always opened with repair, without the journal, and without becoming `examined`, so errors
    // raised against it are not recorded. A failure is reported through `error` and false.
    doc->doc = impl_->model.Open(path, true);
  } catch (const HostFailure& failure) {
    if (error != nullptr) *error = failure.code();
    return false;
  } catch (...) {
    if (error != nullptr) *error = kASErrGeneral;
    return false;
  }
  doc->file.path = path;
  // Kept in `docs` so plug-in calls that pass its PDDoc get past Live.
  impl_->docs.insert(doc.get());
  impl_->activeDoc = std::make_unique<AVDocOpaque>(AVDocOpaque{doc.release()});
  return true;
}

void TableServer::ForgetActiveDocumentFile() {
  // Afterwards DocGetFile answers null for it, and DocOfFile refuses its file.
  if (impl_->activeDoc != nullptr) impl_->activeDoc->doc->file.path.clear();
}

void TableServer::CloseActiveDocument() {
  if (impl_->activeDoc == nullptr) return;
  PDDocOpaque* doc = impl_->activeDoc->doc;
  // Deleted directly, without going through the journal.
  impl_->docs.erase(doc);
  delete doc;
  impl_->activeDoc.reset();
}

const std::vector<std::pair<std::string, ASUns32>>& TableServer::Requests() const {
  return impl_->requests;
}

std::size_t TableServer::LiveObjects() const {
  // The active document is the host's, so it is not counted. For example, 2 paths, the active
  // document plus 1 opened by the plug-in, and 1 block give 2 + 2 - 1 + 0 + 1 = 4.
  const std::size_t hostDocs = impl_->activeDoc != nullptr ? 1 : 0;
  return impl_->paths.size() + impl_->docs.size() - hostDocs + impl_->texts.size() + impl_->blocks.size();
}

}  // namespace host
