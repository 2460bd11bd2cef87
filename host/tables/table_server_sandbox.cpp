// The sandbox table: whether the host sandboxes plug-ins, and their broker's launch.
#include "host/tables/table_server_impl.h"

namespace host::tables {
namespace {

ASBool AppGetIsSandboxed(ASErrorCode* error) {
  return Serve<ASBool>(error, 0, [&]() -> ASBool { return Server().sandboxed ? 1 : 0; });
}

// exeName is read as zero-terminated 16-bit units, copied one by one. Null reports
// kASErrBadParameter and answers -1.
int64_t AppLaunchBroker(ASErrorCode* error, const uint16_t* exeName) {
  return Serve<int64_t>(error, -1, [&]() -> int64_t {
    if (exeName == nullptr) throw HostFailure(kASErrBadParameter);
    std::u16string name;
    for (const uint16_t* c = exeName; *c != 0; ++c) name.push_back(static_cast<char16_t>(*c));
    auto& launcher = Server().brokerLauncher;
    // With no launcher set, this answers -1 and reports no error.
    return launcher ? launcher(name) : -1;
  });
}

}  // namespace

void InstallSandbox(TableServer::Impl& s) {
  Init(s, s.sandbox);
  s.sandbox.SbxAppGetIsSandboxed = &AppGetIsSandboxed;
  s.sandbox.SbxAppLaunchBroker = &AppLaunchBroker;
  // This runs after Init, so it replaces the default version for this table only.
  s.sandbox.header.version = 0x20000;
}

}  // namespace host::tables
