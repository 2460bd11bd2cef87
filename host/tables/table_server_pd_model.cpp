// The PDModel table: opening and closing documents, as the open journal records.
#include "host/tables/table_server_impl.h"
#include "platform/xmp_property.h"

namespace host::tables {
namespace {

PDDoc DocOpen(ASErrorCode* error, ASPathName path, ASFileSys fileSys, PDAuthProc, ASBool doRepair) {
  // No password is ever asked for: a document that needs one fails to open.
  return Serve<PDDoc>(error, nullptr, [&] {
    CheckFileSys(fileSys);
    auto& s = Server();
    auto doc = std::make_unique<PDDocOpaque>();
    doc->file.path = Live(s.paths, path)->path;
    if (s.journal != nullptr && s.journal->PassesOver(doc->file.path)) throw HostFailure(kASErrFileOpen);
    ASErrorCode failure = kASErrNone;
    try {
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
    doc->recordPath = s.journal != nullptr ? s.journal->Opened(doc->file.path) : doc->file.path;
    s.docs.insert(doc.get());
    s.examined = doc.get();
    return doc.release();
  });
}

void DocClose(ASErrorCode* error, PDDoc doc) {
  Serve<int>(error, 0, [&] {
    // The active document's view owns it; only the host closes it.
    auto& active = Server().activeDoc;
    if (active != nullptr && active->doc == doc) throw HostFailure(kASErrBadParameter);
    auto& s = Server();
    s.docs.erase(Live(s.docs, doc));
    if (s.examined == doc) s.examined = nullptr;
    const std::unique_ptr<PDDocOpaque> closed(doc);
    if (s.journal == nullptr) return 0;
    // Read from the text the plug-in was served: only what it read is told.
    std::optional<std::string> pdfUa;
    if (closed->metadataText) pdfUa = platform::DeclaredPdfUa(*closed->metadataText);
    s.journal->Closed(closed->recordPath, closed->firstError, closed->firstReason,
                      closed->doc != nullptr && closed->doc->Repaired(), pdfUa);
    return 0;
  });
}

CosDoc DocGetCosDoc(ASErrorCode* error, PDDoc doc) {
  return Serve<CosDoc>(error, nullptr, [&] { return reinterpret_cast<CosDoc>(Live(Server().docs, doc)); });
}

ASFile DocGetFile(ASErrorCode* error, PDDoc doc) {
  return Serve<ASFile>(error, nullptr, [&]() -> ASFile {
    ASFileOpaque& file = Live(Server().docs, doc)->file;
    return file.path.empty() ? nullptr : &file;
  });
}

}  // namespace

void InstallPDModel(TableServer::Impl& s) {
  Init(s, s.pdModel);
  s.pdModel.PDDocOpen = &DocOpen;
  s.pdModel.PDDocClose = &DocClose;
  s.pdModel.PDDocGetCosDoc = &DocGetCosDoc;
  s.pdModel.PDDocGetFile = &DocGetFile;
}

}  // namespace host::tables
