#include "tests/support/host_session.h"

#include "platform/hostapi/host_calls.h"
#include "plugin/shell/plugin_entry.h"

namespace fixtures {

HostSession::HostSession(host::PdfModel& model) : server_(model) {
  PISetupDataRec setup = server_.SetupData();
  ready_ = plugin::SetupSdk(HOST_HANDSHAKE_V0200, &setup) != 0;
}

PDDoc HostSession::Open(const std::string& path) {
  const ASPathName pathName =
      ASFileSysCreatePathName(nullptr, ASAtomFromString("Cstring"), path.c_str(), nullptr);
  PDDoc doc = nullptr;
  try {
    doc = PDDocOpen(pathName, nullptr, nullptr, 1);
  } catch (const hostapi::HostError&) {
    ASFileSysReleasePath(nullptr, pathName);
    throw;
  }
  ASFileSysReleasePath(nullptr, pathName);
  return doc;
}

}  // namespace fixtures
