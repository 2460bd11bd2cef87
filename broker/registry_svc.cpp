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

// Registry names compare without regard to case on both platforms.
bool KeyIsWithin(const std::u16string& key, const std::u16string& ancestor) {
  return broker::IsWithin(broker::AsciiLower(broker::NormalizePath(key)),
                          broker::AsciiLower(broker::NormalizePath(ancestor)));
}

// Whether the operation's allowlist lets the request through; a refusal is
// logged here, in the words of that allowlist.
bool Admit(const broker::Operation& operation, const broker::Request& request) {
  namespace sys = broker::sys;
  Verdict verdict = VerdictAllow;
  std::string_view prefix;
  switch (operation.allowlist) {
    case Allowlist::kNone:
      return true;
    case Allowlist::kRegistryKey:
      verdict =
          broker::CheckRegistryKey(request.hive, request.textA, operation.access == broker::Access::kWrite);
      break;
    case Allowlist::kRegistryKeyPair:
      // A destination inside the source would copy what it has just copied:
      // the store doubles with every request, and Windows loops.
      if (broker::CheckRegistryKey(request.hive, request.textA, false) != VerdictAllow ||
          broker::CheckRegistryKey(request.hive, request.textB, true) != VerdictAllow ||
          KeyIsWithin(request.textB, request.textA)) {
        ipc::DebugOutput("[VantrelBroker] copy tree denied\n");
        return false;
      }
      return true;
    case Allowlist::kAppDataPath:
    case Allowlist::kAppDataPathAndTemporary: {
      const std::u16string folder = sys::AppDataFolder();
      verdict = broker::CheckAppDataPath(request.textA, folder);
      // A write goes through "<path>.tmp", which must lie inside as well: for
      // the "Vantrel" folder itself it would be created beside it.
      if (verdict == VerdictAllow && operation.allowlist == Allowlist::kAppDataPathAndTemporary)
        verdict = broker::CheckAppDataPath(request.textA + u".tmp", folder);
      break;
    }
    case Allowlist::kShellTarget:
      verdict = broker::CheckShellTarget(request.textA);
      prefix = "shell open ";
      break;
    case Allowlist::kCopyToTemp:
      verdict = broker::CheckCopyToTemp(request.textA, request.textB, sys::TempFolder());
      prefix = "file copy ";
      break;
    case Allowlist::kExportFromTemp:
      verdict = broker::CheckExportFromTemp(request.textA, request.textB, sys::TempFolder());
      prefix = "file export ";
      break;
  }
  if (verdict == VerdictAllow) return true;
  Log(prefix, verdict);
  return false;
}

// A code the broker does not have still puts its key through the policy as a
// read, so a refusal reads the same whatever the code; then it is refused.
std::int32_t RefuseUnknown(const broker::Request& request) {
  const Verdict verdict = broker::CheckRegistryKey(request.hive, request.textA, false);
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
