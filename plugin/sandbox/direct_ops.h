// The operating system's own registry and file-copy calls, used
// when the plug-in does not go through the broker.
#ifndef PLUGIN_SANDBOX_DIRECT_OPS_H_
#define PLUGIN_SANDBOX_DIRECT_OPS_H_

#include <cstdint>
#include <string>

namespace sandboxbroker::direct {

// All key paths are relative to the current user's hive. A read that answers
// false leaves its output untouched.
bool RegReadString(const std::u16string& key, const std::u16string& name, std::u16string* value);
bool RegWriteString(const std::u16string& key, const std::u16string& name, const std::u16string& value);
bool RegReadDword(const std::u16string& key, const std::u16string& name, uint32_t* value);
bool RegWriteDword(const std::u16string& key, const std::u16string& name, uint32_t value);

// Replaces an existing target and leaves the copy with normal attributes.
bool CopyFile(const std::u16string& existing, const std::u16string& target);

}  // namespace sandboxbroker::direct

#endif  // PLUGIN_SANDBOX_DIRECT_OPS_H_
