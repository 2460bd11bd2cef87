#include "plugin/sandbox/brokered_ops.h"

#include <string>

#include "ipc/wire.h"
#include "platform/ansi_text.h"
#include "platform/shell_open.h"
#include "plugin/diag/sandbox_diag.h"
#include "plugin/sandbox/broker_client.h"
#include "plugin/sandbox/broker_handle.h"
#include "plugin/sandbox/direct_ops.h"
#include "plugin/sandbox/number_text.h"
#include "plugin/sandbox/sandbox_env.h"

namespace sandboxbroker {
namespace {

std::u16string Decimal(uint32_t value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

bool RegReadString(const std::string& keyPath, const std::string& valueName, std::string& text) {
  const std::u16string key = platform::AnsiToWide(keyPath);
  const std::u16string name = platform::AnsiToWide(valueName);
  std::u16string value;
  const bool ok =
      UseBroker() ? Call(OpReadString, key, name, u"", value) : direct::RegReadString(key, name, &value);
  if (ok) text = platform::WideToAnsi(value);
  return ok;
}

bool RegWriteString(const std::string& keyPath, const std::string& valueName, const std::string& text) {
  const std::u16string key = platform::AnsiToWide(keyPath);
  const std::u16string name = platform::AnsiToWide(valueName);
  const std::u16string value = platform::AnsiToWide(text);
  if (UseBroker()) {
    std::u16string ignored;
    return Call(OpWriteString, key, name, value, ignored);
  }
  return direct::RegWriteString(key, name, value);
}

bool RegReadDword(const std::u16string& keyPath, const std::u16string& valueName, uint32_t& value) {
  if (UseBroker()) {
    std::u16string reply;
    if (!Call(OpReadDword, keyPath, valueName, u"", reply)) return false;
    value = static_cast<uint32_t>(ParseClampedInt32(reply));
    return true;
  }
  return direct::RegReadDword(keyPath, valueName, &value);
}

bool RegWriteDword(const std::u16string& keyPath, const std::u16string& valueName, uint32_t value) {
  if (UseBroker()) {
    std::u16string ignored;
    return Call(OpWriteDword, keyPath, valueName, Decimal(value), ignored);
  }
  return direct::RegWriteDword(keyPath, valueName, value);
}

bool ShellOpen(const std::u16string& target) {
  if (UseBroker()) {
    AllowAnyForegroundWindow();
    std::u16string ignored;
    const bool ok = Call(OpShellOpen, target, u"", u"", ignored);
    if (!ok) sandboxdiag::Note("ShellOpen BROKERED failed");
    return ok;
  }
  const int rc = platform::ShellOpen(target, platform::ShellOpenWait::kForTheAnswer);
  if (rc > 32) return true;
  sandboxdiag::Note("ShellOpen DIRECT failed: rc=%d sandboxed=%d", rc, sandboxenv::IsLowIntegrity() ? 1 : 0);
  return false;
}

bool ShellOpen(const std::string& target) {
  if (target.empty()) return false;
  const std::u16string wide = platform::AnsiToWide(target);
  if (wide.empty()) return false;
  return ShellOpen(wide);
}

bool CopyFile(const std::string& existingPath, const std::string& newPath) {
  const std::u16string from = platform::AnsiToWide(existingPath);
  const std::u16string to = platform::AnsiToWide(newPath);
  if (UseBroker()) {
    std::u16string ignored;
    return Call(OpCopyFileToTemp, from, to, u"", ignored);
  }
  return direct::CopyFile(from, to);
}

}  // namespace sandboxbroker
