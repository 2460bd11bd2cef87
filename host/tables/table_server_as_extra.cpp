// The ASExtra table: text objects.
#include "host/tables/table_server_impl.h"

namespace host::tables {
namespace {

// Only the kASTextEightBit format is served. The pointer points into the text object's own string,
// so it lasts only until ASTextDestroy.
const char* TextGetEncodedText(ASErrorCode* error, ASText text, ASInt32 format) {
  return Serve<const char*>(error, nullptr, [&] {
    if (format != kASTextEightBit) throw HostFailure(kASErrBadParameter);
    return Live(Server().texts, text)->text.c_str();
  });
}

void TextDestroy(ASErrorCode* error, ASText text) {
  Serve<int>(error, 0, [&] {
    if (text == nullptr) return 0;
    // A null text is ignored, while an unknown or already destroyed text reports
    // kASErrBadParameter.
    Server().texts.erase(Live(Server().texts, text));
    delete text;
    return 0;
  });
}

// The script code argument is ignored. The unique_ptr keeps ownership until insert succeeds, so a
// failed insert frees the object.
ASText TextFromScriptText(ASErrorCode* error, const char* text, ASInt32) {
  return Serve<ASText>(error, nullptr, [&] {
    if (text == nullptr) throw HostFailure(kASErrBadParameter);
    auto object = std::make_unique<ASTextOpaque>();
    object->text = text;
    Server().texts.insert(object.get());
    return object.release();
  });
}

}  // namespace

void InstallASExtra(TableServer::Impl& s) {
  Init(s, s.asExtra);
  s.asExtra.ASTextGetEncodedText = &TextGetEncodedText;
  s.asExtra.ASTextDestroy = &TextDestroy;
  s.asExtra.ASTextFromScriptText = &TextFromScriptText;
}

}  // namespace host::tables
