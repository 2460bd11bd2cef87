// The PDMetadata table: a document's XMP packet as 8-bit text.
#include "host/table_server_impl.h"

#include "host/xmp_text.h"

namespace host::tables {
namespace {

// Yields the document's XMP packet as 8-bit text, or null when it has none. Live checks the
// document against the server's open documents first.
ASText GetXAPMetadata(ASErrorCode* error, PDDoc doc) {
  return Serve<ASText>(error, nullptr, [&]() -> ASText {
    auto& s = Server();
    std::optional<std::string> packet = Live(s.docs, doc)->doc->XmpPacket();
    if (!packet) return nullptr;
    auto text = std::make_unique<ASTextOpaque>();
    text->text = XmpToEightBit(*packet);
    // The text is registered so that TextOf can look it up and LiveObjects counts it.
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
