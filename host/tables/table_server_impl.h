// The table server's private parts, shared by the files that serve one host
// table each: the host objects handed to plug-ins, the server's state, and
// the helpers every operation runs through.
#ifndef HOST_TABLES_TABLE_SERVER_IMPL_H_
#define HOST_TABLES_TABLE_SERVER_IMPL_H_

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "host/model/host_failure.h"
#include "host/model/open_journal.h"
#include "host/tables/atom_table.h"
#include "host/tables/table_server.h"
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
struct PDDocOpaque {
  std::unique_ptr<host::PdfDocument> doc;
  ASFileOpaque file;
  std::string recordPath;               // the path the open journal knows it by
  ASErrorCode firstError = kASErrNone;  // the first error raised while it was examined
  std::string firstReason;              // that error's own reason, when it came with one
  // The metadata as its first reading left it, kept because each check asks
  // for it: its 8-bit text (none without metadata), or the failure raised.
  bool metadataRead = false;
  std::optional<std::string> metadataText;
  std::optional<host::HostFailure> metadataFailure;
};
struct ExtensionIDOpaque {};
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
  std::deque<ExtensionIDOpaque> extensions;
  std::vector<std::unique_ptr<ASCallbackOpaque>> callbacks;
  std::unique_ptr<AVDocOpaque> activeDoc;
  bool sandboxed = false;
  TableServer::BrokerLauncher brokerLauncher;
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
  HFTHeader* headers[hostapi::kTableCount] = {};

  ASFileSysOpaque defaultFileSys;
  ExtensionIDOpaque extension;
  std::unordered_set<ASPathNameOpaque*> paths;
  std::unordered_set<PDDocOpaque*> docs;
  std::unordered_set<ASTextOpaque*> texts;
  std::unordered_set<void*> blocks;  // memory handed out for ASfree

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

  ~Impl() {
    for (auto* p : paths) delete p;
    for (auto* d : docs) delete d;
    for (auto* t : texts) delete t;
    for (void* b : blocks) std::free(b);
  }
};

namespace tables {

// The server host operations reach; set while one is alive.
extern TableServer::Impl* gCurrent;

TableServer::Impl& Server();

// Runs one host operation: whatever it throws becomes an error code in the
// caller's slot, and the neutral result goes back.
template <typename R, typename F>
R Serve(ASErrorCode* error, R neutral, F&& body) noexcept {
  ASErrorCode code = kASErrNone;
  std::string reason;
  try {
    return body();
  } catch (const HostFailure& failure) {
    code = failure.code();
    // Without memory for its copy, the reason is left to the code's words.
    try {
      reason = failure.reason();
    } catch (...) {
    }
  } catch (const std::bad_alloc&) {
    code = kASErrNoMemory;
  } catch (...) {
    code = kASErrGeneral;
  }
  if (gCurrent != nullptr && gCurrent->examined != nullptr && gCurrent->examined->firstError == kASErrNone) {
    gCurrent->examined->firstError = code;
    gCurrent->examined->firstReason = std::move(reason);
  }
  if (error != nullptr) *error = code;
  return neutral;
}

template <typename T>
T* Live(const std::unordered_set<T*>& set, T* object) {
  if (object == nullptr || set.count(object) == 0) throw HostFailure(kASErrBadParameter);
  return object;
}

const std::string& AtomName(ASAtom atom);
void CheckFileSys(ASFileSys fileSys);

// Host memory, text and path objects made for the plug-in.
ASPathName NewPath(const std::string& text);
void* NewBlock(std::size_t size);
std::string TextOf(ASText text);
std::string PathOf(ASPathName path);

// The version each table is served at unless a test says otherwise.
constexpr ASUns32 kDefaultVersion = 0x90000;

template <typename Rec>
void Init(TableServer::Impl& s, Rec& rec) {
  rec.header.version = kDefaultVersion;
  rec.header.size = sizeof(Rec);
  s.headers[hostapi::Index(hostapi::TableOf<Rec>::id)] = &rec.header;
}

// Each fills in its table's record and the operations it serves.
void InstallCore(TableServer::Impl& s);
void InstallAcroSupport(TableServer::Impl& s);
void InstallCos(TableServer::Impl& s);
void InstallPDModel(TableServer::Impl& s);
void InstallASExtra(TableServer::Impl& s);
void InstallPDMetadata(TableServer::Impl& s);
void InstallSandbox(TableServer::Impl& s);
void InstallAcroView(TableServer::Impl& s);

}  // namespace tables
}  // namespace host

#endif  // HOST_TABLES_TABLE_SERVER_IMPL_H_
