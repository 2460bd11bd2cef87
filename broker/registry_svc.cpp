#include "broker/registry_svc.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "broker/allowlist.h"
#include "broker/broker_system.h"
#include "broker/operations.h"
#include "broker/path_rules.h"
#include "ipc/debug_output.h"
#include "ipc/wire.h"

namespace {

using broker::Allowlist;
using broker::Verdict;
using broker::VerdictAllow;

void Log(std::string_view prefix, unsigned verdict) {
  std::string line = "[VantrelBroker] ";
  line.append(prefix);
  line.append(broker::VerdictText(verdict));
  line.push_back('\n');
  ipc::DebugOutput(line.c_str());
}

// Longer than any path Windows opens or any key path it keeps, in UTF-16
// units. Refused before a check copies it: one request of the largest message
// must not be held several times over.
constexpr std::size_t kMaxNameUnits = 32767;

bool NamesTooLong(const broker::Request& request) {
  return request.textA.size() > kMaxNameUnits || request.textB.size() > kMaxNameUnits;
}

// Registry names compare without regard to case on both platforms.
bool KeyIsWithin(const std::u16string& key, const std::u16string& ancestor) {
  return broker::IsWithin(broker::AsciiLower(broker::NormalizePath(key)),
                          broker::AsciiLower(broker::NormalizePath(ancestor)));
}

// The words a refusal of this allowlist is logged with.
std::string_view RefusalPrefix(Allowlist allowlist) {
  switch (allowlist) {
    case Allowlist::kShellTarget:
      return "shell open ";
    case Allowlist::kCopyToTemp:
      return "file copy ";
    case Allowlist::kExportFromTemp:
      return "file export ";
    default:
      return "";
  }
}

Verdict Check(const broker::Operation& operation, const broker::Request& request) {
  namespace sys = broker::sys;
  switch (operation.allowlist) {
    case Allowlist::kNone:
      return VerdictAllow;
    case Allowlist::kRegistryKey:
      return broker::CheckRegistryKey(request.hive, request.textA,
                                      operation.access == broker::Access::kWrite);
    case Allowlist::kRegistryKeyPair:
      // A destination inside the source would copy what it has just copied:
      // the store doubles with every request, and Windows loops. One holding
      // the source has Windows read what it is writing, so what the copy adds
      // cannot be counted against the settings' bound beforehand.
      if (broker::CheckRegistryKey(request.hive, request.textA, false) != VerdictAllow ||
          broker::CheckRegistryKey(request.hive, request.textB, true) != VerdictAllow ||
          KeyIsWithin(request.textB, request.textA) || KeyIsWithin(request.textA, request.textB)) {
        return broker::VerdictOutsideSubtree;
      }
      return VerdictAllow;
    case Allowlist::kAppDataPath:
    case Allowlist::kAppDataPathAndTemporary: {
      const std::u16string folder = sys::AppDataFolder();
      const Verdict verdict = broker::CheckAppDataPath(request.textA, folder);
      // A write goes through "<path>.tmp", which must lie inside as well: for
      // the "Vantrel" folder itself it would be created beside it.
      if (verdict == VerdictAllow && operation.allowlist == Allowlist::kAppDataPathAndTemporary)
        return broker::CheckAppDataPath(request.textA + u".tmp", folder);
      return verdict;
    }
    case Allowlist::kShellTarget:
      return broker::CheckShellTarget(request.textA);
    case Allowlist::kCopyToTemp:
      return broker::CheckCopyToTemp(request.textA, request.textB, sys::TempFolder());
    case Allowlist::kExportFromTemp:
      return broker::CheckExportFromTemp(request.textA, request.textB, sys::TempFolder());
  }
  return broker::VerdictMalformed;
}

// Whether the operation's allowlist lets the request through; a refusal is
// logged here, in the words of that allowlist.
bool Admit(const broker::Operation& operation, const broker::Request& request) {
  if (operation.allowlist == Allowlist::kNone) return true;
  const Verdict verdict = NamesTooLong(request) ? broker::VerdictMalformed : Check(operation, request);
  if (verdict == VerdictAllow) return true;
  if (operation.allowlist == Allowlist::kRegistryKeyPair) {
    ipc::DebugOutput("[VantrelBroker] copy tree denied\n");
  } else {
    Log(RefusalPrefix(operation.allowlist), verdict);
  }
  return false;
}

// A code the broker does not have still puts its key through the policy as a
// read, so a refusal reads the same whatever the code; then it is refused.
std::int32_t RefuseUnknown(const broker::Request& request) {
  const Verdict verdict = NamesTooLong(request)
                              ? broker::VerdictMalformed
                              : broker::CheckRegistryKey(request.hive, request.textA, false);
  if (verdict == VerdictAllow) return StatusBadArgument;
  Log("", verdict);
  return StatusRefused;
}

}  // namespace

namespace broker {

void VantrelBrokerRegistrySvc::Serve(std::int32_t op, std::int32_t hive, const std::u16string& textA,
                                     const std::u16string& textB, const std::u16string& textC,
                                     std::int32_t& status, std::u16string& result) {
  result.clear();
  try {
    status = ServeRequest(op, hive, textA, textB, textC, result);
    // A value stored by other means may still be too long to send.
    if (result.size() > broker::kMaxReplyUnits) {
      result.clear();
      status = StatusWin32Failed;
    }
  } catch (...) {
    ipc::DebugOutput("[VantrelBroker] request threw; reported as failed\n");
    result.clear();
    status = StatusWin32Failed;
  }
}

std::int32_t VantrelBrokerRegistrySvc::ServeRequest(std::int32_t op, std::int32_t hive,
                                                    const std::u16string& textA, const std::u16string& textB,
                                                    const std::u16string& textC, std::u16string& result) {
  const broker::Request request{op, hive, textA, textB, textC};
  const broker::Operation* operation = broker::FindOperation(op);
  if (!operation) return RefuseUnknown(request);
  if (!Admit(*operation, request)) return StatusRefused;
  if (operation->needsValueName && !broker::IsValidValueName(textB)) return StatusBadArgument;
  return operation->handler(request, result);
}

}  // namespace broker
