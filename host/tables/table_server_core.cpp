// The Core table: other tables by name and version, atoms, callbacks.
#include "host/tables/table_server_impl.h"

namespace host::tables {
namespace {

HFT ExtensionMgrGetHFT(ASErrorCode* error, ASAtom name, ASUns32 version) {
  return Serve<HFT>(error, nullptr, [&]() -> HFT {
    auto& s = Server();
    const std::string& tableName = AtomName(name);
    // The request is logged before the lookup, so requests refused for name or version also appear
    // in Requests.
    s.requests.emplace_back(tableName, version);
    for (size_t i = 0; i < hostapi::kTableCount; ++i) {
      if (tableName != hostapi::kTableNames[i]) continue;
      const HFTHeader* header = s.headers[i];
      // A table is served only when its version is not 0 and is at least the one asked for.
      // Holding 0x90000, a request for 0xA0000 answers null with no error.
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

// Each call makes a new callback owned by the server's callbacks. The handle is its address, which
// CallbackProc and CallbackOwner look up.
ASCallback CallbackCreate(ASErrorCode* error, ExtensionID extension, ASProc proc) {
  return Serve<ASCallback>(error, nullptr, [&] {
    auto& s = Server();
    if (proc == nullptr || !s.KnownExtension(extension)) throw HostFailure(kASErrBadParameter);
    s.callbacks.push_back(std::make_unique<ASCallbackOpaque>(ASCallbackOpaque{extension, proc}));
    return s.callbacks.back().get();
  });
}

}  // namespace

void InstallCore(TableServer::Impl& s) {
  Init(s, s.core);
  s.core.ASExtensionMgrGetHFT = &ExtensionMgrGetHFT;
  s.core.ASAtomFromString = &AtomFromString;
  s.core.ASCallbackCreate = &CallbackCreate;
}

}  // namespace host::tables
