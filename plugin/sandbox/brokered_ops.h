// The six operations the sandbox may deny the plug-in, each working inside
// and outside it: through the broker when connected, directly otherwise.
// Each decides once, at its start, and never falls back to the other path.
#ifndef PLUGIN_SANDBOX_BROKERED_OPS_H_
#define PLUGIN_SANDBOX_BROKERED_OPS_H_

#include <cstdint>
#include <string>

namespace sandboxbroker {

// Key paths are relative to the current user's hive. A read that answers
// false leaves its output untouched.
bool RegReadString(const std::string& keyPath, const std::string& valueName, std::string& text);
bool RegWriteString(const std::string& keyPath, const std::string& valueName, const std::string& text);
bool RegReadDword(const std::u16string& keyPath, const std::u16string& valueName, uint32_t& value);
bool RegWriteDword(const std::u16string& keyPath, const std::u16string& valueName, uint32_t value);

// Opens a file or web address with its associated program.
bool ShellOpen(const std::u16string& target);
bool ShellOpen(const std::string& target);

// Replaces an existing target; the copy gets normal attributes.
bool CopyFile(const std::string& existingPath, const std::string& newPath);

}  // namespace sandboxbroker

#endif  // PLUGIN_SANDBOX_BROKERED_OPS_H_
