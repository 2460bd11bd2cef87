// The PDMetadata table: a document's XMP packet as 8-bit text.
#include "host/tables/table_server_impl.h"

#include "host/model/metadata_failure.h"
#include "host/tables/xmp_text.h"

namespace host::tables {
namespace {

// The document's metadata as 8-bit text, read on the first question only: a
// packet can take a long decoding, and each check asks for it.
const std::optional<std::string>& MetadataText(PDDocOpaque& doc) {
  if (!doc.metadataRead) {
    try {
      std::optional<std::string> packet = doc.doc->XmpPacket();
      if (packet) doc.metadataText = XmpToEightBit(*packet);
    } catch (const HostFailure& failure) {
      doc.metadataFailure = failure;
    } catch (const std::bad_alloc&) {
      doc.metadataFailure = MetadataOutOfMemory();
    } catch (...) {
      doc.metadataFailure = HostFailure(kASErrGeneral);
    }
    doc.metadataRead = true;
  }
  if (doc.metadataFailure) throw *doc.metadataFailure;
  return doc.metadataText;
}

ASText GetXAPMetadata(ASErrorCode* error, PDDoc doc) {
  return Serve<ASText>(error, nullptr, [&]() -> ASText {
    auto& s = Server();
    const std::optional<std::string>& metadata = MetadataText(*Live(s.docs, doc));
    if (!metadata) return nullptr;
    auto text = std::make_unique<ASTextOpaque>();
    text->text = *metadata;
    s.texts.insert(text.get());
    return text.release();
  });
}

}  // namespace

void InstallPDMetadata(TableServer::Impl& s) {
  Init(s, s.pdMetadata);
  s.pdMetadata.PDDocGetXAPMetadata = &GetXAPMetadata;
}

}  // namespace host::tables
