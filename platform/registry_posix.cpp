/*
 * Implements the Key wrapper and DeleteKey on POSIX by forwarding each call to the SQLite-backed
 * registry_store. Hives map to its root handles, Access to its REGSAM masks, and names to
 * null-terminated UTF-16. A Key holds the store's handle as an integer plus an open flag. Only a
 * successful Open or Create sets the flag, and the destructor closes the handle only then. Every
 * other member passes handle_ straight through and returns the store's status unchanged.
 */
#include "platform/posix/registry_db.h"
#include "platform/posix/registry_store.h"
#include "platform/registry.h"

namespace platform::registry {
namespace {

namespace store = platform::registry_store;

// The store bounds its file by the same figure the broker counts against.
static_assert(store::kMaxHiveFileBytes == kMaxStoreBytes);

// Hive 1 selects HKEY_LOCAL_MACHINE; every other value, 0 or 7 alike, falls to HKEY_CURRENT_USER.
store::HKEY Root(int32_t hive) {
  return hive == kLocalMachine ? store::HKEY_LOCAL_MACHINE : store::HKEY_CURRENT_USER;
}

// kAll, and any value outside the three enumerators, leaves the switch and gets KEY_ALL_ACCESS, so
// every path returns a mask.
store::REGSAM Sam(Access access) {
  switch (access) {
    case Access::kRead:
      return store::KEY_READ;
    case Access::kWrite:
      return store::KEY_WRITE;
    case Access::kAll:
      break;
  }
  return store::KEY_ALL_ACCESS;
}

// Null-terminated, so an embedded U+0000 ends a name here as it does in Win32.
std::u16string Terminated(std::u16string_view text) {
  // The copy supplies the terminator that c_str() points at, since the caller's view need not have
  // one; the temporary lives to the end of the full expression that calls the store.
  return std::u16string(text);
}

// handle_ holds the enum's underlying number, widened by Open and Create; this turns it back into
// the store's handle type.
store::HKEY AsHkey(uintptr_t handle) {
  return static_cast<store::HKEY>(handle);
}

}  // namespace

Key::~Key() {
  // Only a handle that Open or Create reported as successful is closed; a default Key or a failed
  // open closes nothing.
  if (open_) store::RegCloseKey(AsHkey(handle_));
}

Status Key::Open(int32_t hive, std::u16string_view path, Access access) {
  store::HKEY key{};
  const Status status = store::RegOpenKeyEx(Root(hive), Terminated(path).c_str(), Sam(access), &key);
  // handle_ is stored even on failure, but open_ stays false, so the destructor leaves it alone.
  open_ = status == kSuccess;
  handle_ = static_cast<uintptr_t>(key);
  return status;
}

Status Key::Create(int32_t hive, std::u16string_view path, Access access) {
  store::HKEY key{};
  const Status status =
      store::RegCreateKeyEx(Root(hive), Terminated(path).c_str(), Sam(access), &key, nullptr);
  open_ = status == kSuccess;
  handle_ = static_cast<uintptr_t>(key);
  return status;
}

Status Key::Query(std::u16string_view name, uint32_t* type, void* data, uint32_t* size) const {
  return store::RegQueryValueEx(AsHkey(handle_), Terminated(name).c_str(), type, static_cast<uint8_t*>(data),
                                size);
}

Status Key::Set(std::u16string_view name, uint32_t type, const void* data, uint32_t size) const {
  return store::RegSetValueEx(AsHkey(handle_), Terminated(name).c_str(), type,
                              static_cast<const uint8_t*>(data), size);
}

Status Key::DeleteValue(std::u16string_view name) const {
  return store::RegDeleteValue(AsHkey(handle_), Terminated(name).c_str());
}

Status Key::DeleteContents() const {
  // A null subKey is the empty name, so the store clears this key's values and subkeys and keeps
  // the key itself.
  return store::RegDeleteTree(AsHkey(handle_), nullptr);
}

Status Key::EnumKey(uint32_t index, char16_t* name, uint32_t* length) const {
  return store::RegEnumKeyEx(AsHkey(handle_), index, name, length);
}

Status Key::EnumValue(uint32_t index, char16_t* name, uint32_t* length, uint32_t* dataSize) const {
  // Type and data are never requested, and dataSize may be null, so only the name and, when asked,
  // the size come back.
  return store::RegEnumValue(AsHkey(handle_), index, name, length, nullptr, nullptr, dataSize);
}

Status Key::CopyTreeTo(const Key& destination) const {
  // A null subKey names the source key itself, so its whole content merges into the destination.
  return store::RegCopyTree(AsHkey(handle_), nullptr, AsHkey(destination.handle_));
}

Status DeleteKey(int32_t hive, std::u16string_view path) {
  // The path is taken from the hive root, and the store refuses a key that still has subkeys.
  return store::RegDeleteKey(Root(hive), Terminated(path).c_str());
}

}  // namespace platform::registry
