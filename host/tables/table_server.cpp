/*
 * Builds every host table a plug-in can call and makes it the current server, which the free
 * helpers here reach through Server(). The constructor installs each table, aborts if any table
 * header is missing or has an empty slot, and only then publishes itself in gCurrent. The helpers
 * register each object they create, such as paths and blocks, in the server's sets. Later calls
 * can then check a handle with Live, and LiveObjects can count what is still held.
 */
#include "host/tables/table_server.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/tables/table_server_impl.h"

namespace host {
namespace tables {

TableServer::Impl* gCurrent = nullptr;

TableServer::Impl& Server() {
  // Calls made while no server is installed fail with a general error instead of dereferencing
  // null.
  if (gCurrent == nullptr) throw HostFailure(kASErrGeneral);
  return *gCurrent;
}

const std::string& AtomName(ASAtom atom) {
  const std::string* name = Server().atoms.Name(atom);
  if (name == nullptr) throw HostFailure(kASErrBadParameter);
  return *name;
}

void CheckFileSys(ASFileSys fileSys) {
  // Null stands for the default file system, and any file system other than the server's own is
  // refused.
  if (fileSys != nullptr && fileSys != &Server().defaultFileSys) throw HostFailure(kASErrBadParameter);
}

ASPathName NewPath(const std::string& text) {
  auto path = std::make_unique<ASPathNameOpaque>();
  path->path = text;
  Server().paths.insert(path.get());
  return path.release();
}

void* NewBlock(std::size_t size) {
  // malloc(0) may return null, so a zero size asks for one byte, and a null result then means only
  // that memory ran out.
  void* block = std::malloc(size != 0 ? size : 1);
  if (block == nullptr) throw std::bad_alloc();
  Server().blocks.insert(block);
  return block;
}

std::string TextOf(ASText text) {
  return Live(Server().texts, text)->text;
}

std::string PathOf(ASPathName path) {
  return Live(Server().paths, path)->path;
}

}  // namespace tables

TableServer::TableServer(PdfModel& model) : impl_(std::make_unique<Impl>(model)) {
  Impl& s = *impl_;
  tables::InstallCore(s);
  tables::InstallAcroSupport(s);
  tables::InstallCos(s);
  tables::InstallPDModel(s);
  tables::InstallASExtra(s);
  tables::InstallPDMetadata(s);
  tables::InstallSandbox(s);
  tables::Init(s, s.pdfEditWrite);
  tables::Init(s, s.pdfEditRead);
  tables::Init(s, s.pdSysFont);
  tables::Init(s, s.pagePdeContent);
  tables::InstallAcroView(s);
  tables::Init(s, s.pdsWrite);
  tables::Init(s, s.pdsRead);
  tables::Init(s, s.win);
  tables::Init(s, s.acroColor);
  // A table served with a hole would answer "no operation" only when a
  // module first calls it; refuse to start instead.
  for (std::size_t i = 0; i < hostapi::kTableCount; ++i) {
    if (s.headers[i] == nullptr || hostapi::EmptyEntries(*s.headers[i]) != 0) {
      std::fprintf(stderr, "host table %s is served with an empty operation slot\n", hostapi::kTableNames[i]);
      std::abort();
    }
  }
  // Published last, so no call can reach a half-installed server.
  tables::gCurrent = impl_.get();
}

TableServer::~TableServer() {
  // Clears the pointer only when it still points here, so a newer server stays current.
  if (tables::gCurrent == impl_.get()) tables::gCurrent = nullptr;
}

void TableServer::SetTableVersion(hostapi::TableId id, ASUns32 version) {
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
  setup.coreHFT = &impl_->core.header;
  return setup;
}

ExtensionID TableServer::NewExtension() {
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
  // Any active document is closed first, so a failed open leaves none.
  CloseActiveDocument();
  auto doc = std::make_unique<PDDocOpaque>();
  try {
    doc->doc = impl_->model.Open(path, true);
  } catch (const HostFailure& failure) {
    if (error != nullptr) *error = failure.code();
    return false;
  } catch (...) {
    if (error != nullptr) *error = kASErrGeneral;
    return false;
  }
  doc->file.path = path;
  impl_->docs.insert(doc.get());
  // doc.release() hands ownership to the active document record, and CloseActiveDocument later
  // removes it from docs and deletes it.
  impl_->activeDoc = std::make_unique<AVDocOpaque>(AVDocOpaque{doc.release()});
  return true;
}

void TableServer::ForgetActiveDocumentFile() {
  if (impl_->activeDoc != nullptr) impl_->activeDoc->doc->file.path.clear();
}

void TableServer::CloseActiveDocument() {
  if (impl_->activeDoc == nullptr) return;
  PDDocOpaque* doc = impl_->activeDoc->doc;
  impl_->docs.erase(doc);
  delete doc;
  impl_->activeDoc.reset();
}

const std::vector<std::pair<std::string, ASUns32>>& TableServer::Requests() const {
  return impl_->requests;
}

std::size_t TableServer::LiveObjects() const {
  const std::size_t hostDocs = impl_->activeDoc != nullptr ? 1 : 0;
  // Subtracts the host's own active document so that it is not counted among the objects still
  // held.
  return impl_->paths.size() + impl_->docs.size() - hostDocs + impl_->texts.size() + impl_->blocks.size();
}

}  // namespace host
