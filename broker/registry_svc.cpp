#include "broker/registry_svc.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "broker/allowlist.h"
#include "broker/broker_system.h"
#include "broker/path_rules.h"
#include "broker/registry_ops.h"
#include "broker/request_text.h"
#include "ipc/debug_output.h"
#include "ipc/wire.h"

namespace {

using broker::Verdict;
using broker::VerdictAllow;

constexpr size_t kMaxAppDataFileBytes = 0x400000;
// The largest reply text: the hexadecimal of the largest application-data
// file. Far below the protocol's largest message, so the plug-in's decoder
// never drops the channel over a reply, and it bounds what a listing holds.
constexpr size_t kMaxReplyUnits = 2 * kMaxAppDataFileBytes;
// A string value with its terminator, as the registry's standard format
// allows; settings are a few bytes.
constexpr size_t kMaxValueBytes = 1 << 20;

void Log(std::string_view prefix, unsigned verdict) {
  std::string line = "[VantrelBroker] ";
  line.append(prefix);
  line.append(broker::VerdictText(verdict));
  line.push_back('\n');
  ipc::DebugOutput(line.c_str());
}

bool IsKeyWrite(std::int32_t op) {
  return op == OpWriteString || op == OpWriteDword || op == OpDeleteValue || op == OpDeleteKey ||
         op == OpDeleteTree || op == OpWriteQword;
}

bool NeedsValueName(std::int32_t op) {
  return op == OpReadString || op == OpWriteString || op == OpReadDword || op == OpWriteDword ||
         op == OpDeleteValue || op == OpReadQword || op == OpWriteQword;
}

std::int32_t ShellOpen(const std::u16string& target) {
  const Verdict verdict = broker::CheckShellTarget(target);
  if (verdict != VerdictAllow) {
    Log("shell open ", verdict);
    return StatusRefused;
  }
  const broker::sys::ShellOpenResult opened = broker::sys::ShellOpen(target);
  if (opened.rc > 32) return StatusOk;
  char line[160];
  std::snprintf(line, sizeof(line), "[VantrelBroker] ShellExecuteW failed: rc=%d hrCoInit=0x%08lX\n",
                opened.rc, static_cast<unsigned long>(static_cast<std::uint32_t>(opened.hrCoInit)));
  ipc::DebugOutput(line);
  return StatusWin32Failed;
}

std::int32_t CopyToTemp(const std::u16string& source, const std::u16string& destination) {
  const Verdict verdict = broker::CheckCopyToTemp(source, destination, broker::sys::TempFolder());
  if (verdict != VerdictAllow) {
    Log("file copy ", verdict);
    return StatusRefused;
  }
  if (!broker::sys::PathExists(source)) return StatusNotFound;
  if (!broker::sys::CopyFileReplacing(source, destination)) return StatusWin32Failed;
  broker::sys::SetNormalAttributes(destination);
  return StatusOk;
}

std::int32_t ExportFromTemp(const std::u16string& source, const std::u16string& destination) {
  const Verdict verdict = broker::CheckExportFromTemp(source, destination, broker::sys::TempFolder());
  if (verdict != VerdictAllow) {
    Log("file export ", verdict);
    return StatusRefused;
  }
  if (!broker::sys::PathExists(source)) return StatusNotFound;
  return broker::sys::CopyFileReplacing(source, destination) ? StatusOk : StatusWin32Failed;
}

// Registry names compare without regard to case on both platforms.
bool KeyIsWithin(const std::u16string& key, const std::u16string& ancestor) {
  return broker::IsWithin(broker::AsciiLower(broker::NormalizePath(key)),
                          broker::AsciiLower(broker::NormalizePath(ancestor)));
}

std::int32_t CopyTree(std::int32_t hive, const std::u16string& source, const std::u16string& destination) {
  // A destination inside the source would copy what it has just copied: the
  // store doubles with every request, and Windows loops.
  if (broker::CheckRegistryKey(hive, source, false) != VerdictAllow ||
      broker::CheckRegistryKey(hive, destination, true) != VerdictAllow || KeyIsWithin(destination, source)) {
    ipc::DebugOutput("[VantrelBroker] copy tree denied\n");
    return StatusRefused;
  }
  return broker::regops::CopyTree(hive, source, destination) ? StatusOk : StatusNotFound;
}

std::int32_t AppDataFile(std::int32_t op, const std::u16string& path, const std::u16string& hexData,
                         std::u16string& result) {
  const std::u16string folder = broker::sys::AppDataFolder();
  Verdict verdict = broker::CheckAppDataPath(path, folder);
  // A write goes through "<path>.tmp", which must lie inside as well: for the
  // "Vantrel" folder itself it would be created beside it.
  if (verdict == VerdictAllow && op == OpWriteAppDataFile)
    verdict = broker::CheckAppDataPath(path + u".tmp", folder);
  if (verdict != VerdictAllow) {
    Log("", verdict);
    return StatusRefused;
  }
  switch (op) {
    case OpReadAppDataFile: {
      std::string bytes;
      if (!broker::sys::ReadSmallFile(path, kMaxAppDataFileBytes, bytes)) return StatusNotFound;
      result = broker::ToHex(bytes);
      return StatusOk;
    }
    case OpWriteAppDataFile: {
      const auto bytes = broker::FromHex(hexData);
      if (!bytes) return StatusBadArgument;
      return broker::sys::WriteFileReplacing(path, *bytes) ? StatusOk : StatusWin32Failed;
    }
    case OpAppDataFileExists:
      return broker::sys::PathExists(path) ? StatusOk : StatusNotFound;
    default:  // OpDeleteAppDataFile
      return broker::sys::DeleteFileIfPresent(path) ? StatusOk : StatusWin32Failed;
  }
}

std::int32_t Registry(std::int32_t op, std::int32_t hive, const std::u16string& key,
                      const std::u16string& name, const std::u16string& data, std::u16string& result) {
  namespace reg = broker::regops;
  if (NeedsValueName(op) && !broker::IsValidValueName(name)) return StatusBadArgument;
  switch (op) {
    case OpReadString:
      return reg::ReadString(hive, key, name, result) ? StatusOk : StatusNotFound;
    case OpWriteString:
      if ((data.size() + 1) * sizeof(char16_t) > kMaxValueBytes) return StatusWin32Failed;
      return reg::WriteString(hive, key, name, data) ? StatusOk : StatusWin32Failed;
    case OpReadDword: {
      uint32_t value = 0;
      if (!reg::ReadDword(hive, key, name, value)) return StatusNotFound;
      result = broker::ToDecimal(value);
      return StatusOk;
    }
    case OpWriteDword: {
      const auto value = static_cast<uint32_t>(static_cast<uint64_t>(broker::ParseSigned64(data)));
      return reg::WriteDword(hive, key, name, value) ? StatusOk : StatusWin32Failed;
    }
    case OpDeleteValue:
      return reg::DeleteValue(hive, key, name) ? StatusOk : StatusWin32Failed;
    case OpDeleteKey:
      return reg::DeleteKey(hive, key) ? StatusOk : StatusWin32Failed;
    case OpDeleteTree:
      return reg::DeleteTree(hive, key) ? StatusOk : StatusWin32Failed;
    case OpKeyExists:
      return reg::KeyExists(hive, key) ? StatusOk : StatusNotFound;
    case OpEnumKeys: {
      std::vector<std::u16string> names;
      reg::ListLimit limit{kMaxReplyUnits};
      if (!reg::EnumKeys(hive, key, names, &limit))
        return limit.tooLarge ? StatusWin32Failed : StatusNotFound;
      for (const auto& subkey : names) {
        result += subkey;
        result.push_back(u'\0');
      }
      return StatusOk;
    }
    case OpEnumValues: {
      std::vector<reg::NamedText> values;
      reg::ListLimit limit{kMaxReplyUnits};
      if (!reg::EnumValues(hive, key, values, &limit))
        return limit.tooLarge ? StatusWin32Failed : StatusNotFound;
      for (const auto& value : values) {
        result += value.name;
        result.push_back(u'\0');
        result += value.text;
        result.push_back(u'\0');
      }
      return StatusOk;
    }
    case OpReadQword: {
      uint64_t value = 0;
      if (!reg::ReadQword(hive, key, name, value)) return StatusNotFound;
      result = broker::ToDecimal(value);
      return StatusOk;
    }
    case OpWriteQword:
      return reg::WriteQword(hive, key, name, broker::ParseUnsigned64(data)) ? StatusOk : StatusWin32Failed;
    default:
      return StatusBadArgument;
  }
}

}  // namespace

void VantrelBrokerRegistrySvc::Serve(std::int32_t op, std::int32_t hive, const std::u16string& textA,
                                     const std::u16string& textB, const std::u16string& textC,
                                     std::int32_t& status, std::u16string& result) {
  result.clear();
  try {
    status = ServeRequest(op, hive, textA, textB, textC, result);
    // A value stored by other means may still be too long to send.
    if (result.size() > kMaxReplyUnits) {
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
  switch (op) {
    case OpPing:
      result = u"pong";
      return StatusOk;
    case OpShellOpen:
      return ShellOpen(textA);
    case OpCopyFileToTemp:
      return CopyToTemp(textA, textB);
    case OpExportFile:
      return ExportFromTemp(textA, textB);
    case OpCopyTree:
      return CopyTree(hive, textA, textB);
    case OpReadAppDataFile:
    case OpWriteAppDataFile:
    case OpAppDataFileExists:
    case OpDeleteAppDataFile:
      return AppDataFile(op, textA, textC, result);
    default:
      break;
  }
  const Verdict verdict = broker::CheckRegistryKey(hive, textA, IsKeyWrite(op));
  if (verdict != VerdictAllow) {
    Log("", verdict);
    return StatusRefused;
  }
  return Registry(op, hive, textA, textB, textC, result);
}
