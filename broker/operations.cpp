#include "broker/operations.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "broker/broker_system.h"
#include "broker/registry_ops.h"
#include "broker/request_text.h"
#include "broker/verdict.h"
#include "ipc/debug_output.h"
#include "ipc/wire.h"

namespace broker {
namespace {

namespace reg = regops;

// A string value with its terminator, as the registry's standard format
// allows; settings are a few bytes.
constexpr std::size_t kMaxValueBytes = 1 << 20;

std::int32_t Ping(const Request&, std::u16string& result) {
  result = u"pong";
  return StatusOk;
}

std::int32_t ShellOpen(const Request& request, std::u16string&) {
  const sys::ShellOpenResult opened = sys::ShellOpen(request.textA);
  if (opened.rc > 32) return StatusOk;
  char line[160];
  std::snprintf(line, sizeof(line), "[VantrelBroker] ShellExecuteW failed: rc=%d hrCoInit=0x%08lX\n",
                opened.rc, static_cast<unsigned long>(static_cast<std::uint32_t>(opened.hrCoInit)));
  ipc::DebugOutput(line);
  return StatusWin32Failed;
}

std::int32_t CopyToTemp(const Request& request, std::u16string&) {
  if (!sys::PathExists(request.textA)) return StatusNotFound;
  if (sys::CopyWithTemp(request.textA, request.textB, TempEnd::kDestination) != sys::CopyResult::kDone)
    return StatusWin32Failed;
  sys::SetNormalAttributes(request.textB);
  return StatusOk;
}

// The texts passed the allowlist; where the destination really is decides the
// rest, and a place an export may not write to is refused as the allowlist
// refuses.
std::int32_t ExportFromTemp(const Request& request, std::u16string&) {
  if (!sys::PathExists(request.textA)) return StatusNotFound;
  switch (sys::CopyWithTemp(request.textA, request.textB, TempEnd::kSource)) {
    case sys::CopyResult::kDone:
      return StatusOk;
    case sys::CopyResult::kRefused:
      ipc::DebugOutput(
          ("[VantrelBroker] file export " + std::string(VerdictText(VerdictOutsideSubtree)) + "\n").c_str());
      return StatusRefused;
    case sys::CopyResult::kFailed:
      break;
  }
  return StatusWin32Failed;
}

// A copy the store's bound refuses is a failed write, not a missing source.
std::int32_t CopyTree(const Request& request, std::u16string&) {
  bool storeFull = false;
  if (reg::CopyTree(request.hive, request.textA, request.textB, &storeFull)) return StatusOk;
  return storeFull ? StatusWin32Failed : StatusNotFound;
}

std::int32_t ReadAppDataFile(const Request& request, std::u16string& result) {
  std::string bytes;
  if (!sys::ReadSmallFile(request.textA, kMaxAppDataFileBytes, bytes)) return StatusNotFound;
  result = ToHex(bytes);
  return StatusOk;
}

std::int32_t WriteAppDataFile(const Request& request, std::u16string&) {
  // More than the largest file a read gives back is refused before decoding.
  if (request.textC.size() > kMaxReplyUnits) return StatusWin32Failed;
  const auto bytes = FromHex(request.textC);
  if (!bytes) return StatusBadArgument;
  return sys::WriteFileReplacing(request.textA, *bytes) ? StatusOk : StatusWin32Failed;
}

std::int32_t AppDataFileExists(const Request& request, std::u16string&) {
  return sys::PathExists(request.textA) ? StatusOk : StatusNotFound;
}

std::int32_t DeleteAppDataFile(const Request& request, std::u16string&) {
  return sys::DeleteFileIfPresent(request.textA) ? StatusOk : StatusWin32Failed;
}

std::int32_t ReadString(const Request& request, std::u16string& result) {
  return reg::ReadString(request.hive, request.textA, request.textB, result) ? StatusOk : StatusNotFound;
}

std::int32_t WriteString(const Request& request, std::u16string&) {
  if ((request.textC.size() + 1) * sizeof(char16_t) > kMaxValueBytes) return StatusWin32Failed;
  return reg::WriteString(request.hive, request.textA, request.textB, request.textC) ? StatusOk
                                                                                     : StatusWin32Failed;
}

std::int32_t ReadDword(const Request& request, std::u16string& result) {
  std::uint32_t value = 0;
  if (!reg::ReadDword(request.hive, request.textA, request.textB, value)) return StatusNotFound;
  result = ToDecimal(value);
  return StatusOk;
}

std::int32_t WriteDword(const Request& request, std::u16string&) {
  const auto value = static_cast<std::uint32_t>(static_cast<std::uint64_t>(ParseSigned64(request.textC)));
  return reg::WriteDword(request.hive, request.textA, request.textB, value) ? StatusOk : StatusWin32Failed;
}

std::int32_t ReadQword(const Request& request, std::u16string& result) {
  std::uint64_t value = 0;
  if (!reg::ReadQword(request.hive, request.textA, request.textB, value)) return StatusNotFound;
  result = ToDecimal(value);
  return StatusOk;
}

std::int32_t WriteQword(const Request& request, std::u16string&) {
  return reg::WriteQword(request.hive, request.textA, request.textB, ParseUnsigned64(request.textC))
             ? StatusOk
             : StatusWin32Failed;
}

std::int32_t DeleteValue(const Request& request, std::u16string&) {
  return reg::DeleteValue(request.hive, request.textA, request.textB) ? StatusOk : StatusWin32Failed;
}

std::int32_t DeleteKey(const Request& request, std::u16string&) {
  return reg::DeleteKey(request.hive, request.textA) ? StatusOk : StatusWin32Failed;
}

std::int32_t DeleteTree(const Request& request, std::u16string&) {
  return reg::DeleteTree(request.hive, request.textA) ? StatusOk : StatusWin32Failed;
}

std::int32_t KeyExists(const Request& request, std::u16string&) {
  return reg::KeyExists(request.hive, request.textA) ? StatusOk : StatusNotFound;
}

// A listing too large for a reply fails; one of a missing key is not found.
std::int32_t EnumKeys(const Request& request, std::u16string& result) {
  std::vector<std::u16string> names;
  reg::ListLimit limit{kMaxReplyUnits};
  if (!reg::EnumKeys(request.hive, request.textA, names, &limit))
    return limit.tooLarge ? StatusWin32Failed : StatusNotFound;
  for (const auto& subkey : names) {
    result += subkey;
    result.push_back(u'\0');
  }
  return StatusOk;
}

std::int32_t EnumValues(const Request& request, std::u16string& result) {
  std::vector<reg::NamedText> values;
  reg::ListLimit limit{kMaxReplyUnits};
  if (!reg::EnumValues(request.hive, request.textA, values, &limit))
    return limit.tooLarge ? StatusWin32Failed : StatusNotFound;
  for (const auto& value : values) {
    result += value.name;
    result.push_back(u'\0');
    result += value.text;
    result.push_back(u'\0');
  }
  return StatusOk;
}

using enum Allowlist;
constexpr Access kRead = Access::kRead;
constexpr Access kWrite = Access::kWrite;

constexpr Operation kOperations[] = {
    {OpReadString, kRegistryKey, kRead, true, ReadString},
    {OpWriteString, kRegistryKey, kWrite, true, WriteString},
    {OpReadDword, kRegistryKey, kRead, true, ReadDword},
    {OpWriteDword, kRegistryKey, kWrite, true, WriteDword},
    {OpDeleteValue, kRegistryKey, kWrite, true, DeleteValue},
    {OpDeleteKey, kRegistryKey, kWrite, false, DeleteKey},
    {OpDeleteTree, kRegistryKey, kWrite, false, DeleteTree},
    {OpKeyExists, kRegistryKey, kRead, false, KeyExists},
    {OpEnumKeys, kRegistryKey, kRead, false, EnumKeys},
    {OpEnumValues, kRegistryKey, kRead, false, EnumValues},
    {OpPing, kNone, kRead, false, Ping},
    {OpReadQword, kRegistryKey, kRead, true, ReadQword},
    {OpWriteQword, kRegistryKey, kWrite, true, WriteQword},
    {OpReadAppDataFile, kAppDataPath, kRead, false, ReadAppDataFile},
    {OpWriteAppDataFile, kAppDataPathAndTemporary, kWrite, false, WriteAppDataFile},
    {OpAppDataFileExists, kAppDataPath, kRead, false, AppDataFileExists},
    {OpDeleteAppDataFile, kAppDataPath, kWrite, false, DeleteAppDataFile},
    {OpShellOpen, kShellTarget, kRead, false, ShellOpen},
    {OpCopyTree, kRegistryKeyPair, kWrite, false, CopyTree},
    {OpCopyFileToTemp, kCopyToTemp, kWrite, false, CopyToTemp},
    {OpExportFile, kExportFromTemp, kWrite, false, ExportFromTemp},
};

constexpr bool EveryRowIsComplete() {
  for (std::size_t i = 0; i < std::size(kOperations); ++i) {
    if (kOperations[i].handler == nullptr) return false;
    for (std::size_t j = 0; j < i; ++j) {
      if (kOperations[j].code == kOperations[i].code) return false;
    }
  }
  return true;
}
static_assert(EveryRowIsComplete(), "every operation has a handler and a code of its own");

}  // namespace

std::span<const Operation> Operations() {
  return kOperations;
}

const Operation* FindOperation(std::int32_t code) {
  const auto found = std::find_if(std::begin(kOperations), std::end(kOperations),
                                  [code](const Operation& operation) { return operation.code == code; });
  return found == std::end(kOperations) ? nullptr : found;
}

}  // namespace broker
