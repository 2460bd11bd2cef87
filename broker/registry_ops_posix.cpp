#include <cstring>
#include <vector>

#include "broker/registry_ops.h"
#include "platform/posix/registry.h"

namespace broker::regops {
namespace {

namespace reg = platform::registry;

// Subkey names up to 255 units plus the terminator; value names up to 16,383.
constexpr uint32_t kKeyNameUnits = 256;
constexpr uint32_t kValueNameUnits = 0x4000;

reg::HKEY Root(int32_t hive) {
  return hive == 1 ? reg::HKEY_LOCAL_MACHINE : reg::HKEY_CURRENT_USER;
}

// Null-terminated, so an embedded U+0000 ends a name here as it does in Win32.
std::u16string Terminated(std::u16string_view text) {
  return std::u16string(text);
}

// Closes the key on every path out of a primitive.
class OpenedKey {
 public:
  OpenedKey() = default;
  ~OpenedKey() {
    if (open_) reg::RegCloseKey(key_);
  }
  OpenedKey(const OpenedKey&) = delete;
  OpenedKey& operator=(const OpenedKey&) = delete;
  reg::HKEY get() const { return key_; }

  reg::LSTATUS Open(int32_t hive, std::u16string_view path, reg::REGSAM access) {
    return Took(reg::RegOpenKeyEx(Root(hive), Terminated(path).c_str(), access, &key_));
  }
  reg::LSTATUS Create(int32_t hive, std::u16string_view path, reg::REGSAM access) {
    return Took(reg::RegCreateKeyEx(Root(hive), Terminated(path).c_str(), access, &key_, nullptr));
  }

 private:
  reg::LSTATUS Took(reg::LSTATUS status) {
    open_ = status == reg::ERROR_SUCCESS;
    return status;
  }

  reg::HKEY key_{};
  bool open_ = false;
};

// A string value of an open key: the size first, then the data into a zeroed
// buffer with room for a terminator the stored value may lack.
bool ReadOpenString(reg::HKEY key, const char16_t* name, std::u16string& text) {
  uint32_t type = 0;
  uint32_t size = 0;
  if (reg::RegQueryValueEx(key, name, &type, nullptr, &size) != reg::ERROR_SUCCESS) return false;
  if (type != reg::REG_SZ && type != reg::REG_EXPAND_SZ) return false;
  std::vector<char16_t> buffer(size / 2 + 2, u'\0');
  uint32_t returned = size;
  if (reg::RegQueryValueEx(key, name, &type, reinterpret_cast<uint8_t*>(buffer.data()), &returned) !=
      reg::ERROR_SUCCESS) {
    return false;
  }
  buffer[returned / 2] = u'\0';
  text = std::u16string(buffer.data());
  return true;
}

// A fixed-size number: the type and the size stored must both match.
template <typename Number>
bool ReadNumber(int32_t hive, std::u16string_view path, std::u16string_view name, uint32_t wantedType,
                Number& value) {
  OpenedKey key;
  if (key.Open(hive, path, reg::KEY_READ) != reg::ERROR_SUCCESS) return false;
  uint32_t type = 0;
  uint8_t data[sizeof(Number)] = {};
  uint32_t size = sizeof(data);
  if (reg::RegQueryValueEx(key.get(), Terminated(name).c_str(), &type, data, &size) != reg::ERROR_SUCCESS) {
    return false;
  }
  if (type != wantedType || size != sizeof(data)) return false;
  std::memcpy(&value, data, sizeof(value));
  return true;
}

bool WriteBytes(int32_t hive, std::u16string_view path, std::u16string_view name, uint32_t type,
                const void* data, uint32_t size) {
  OpenedKey key;
  if (key.Create(hive, path, reg::KEY_WRITE) != reg::ERROR_SUCCESS) return false;
  return reg::RegSetValueEx(key.get(), Terminated(name).c_str(), type, static_cast<const uint8_t*>(data),
                            size) == reg::ERROR_SUCCESS;
}

}  // namespace

bool ReadString(int32_t hive, std::u16string_view key, std::u16string_view name, std::u16string& text) {
  OpenedKey opened;
  if (opened.Open(hive, key, reg::KEY_READ) != reg::ERROR_SUCCESS) return false;
  return ReadOpenString(opened.get(), Terminated(name).c_str(), text);
}

bool WriteString(int32_t hive, std::u16string_view key, std::u16string_view name, std::u16string_view text) {
  const std::u16string data(text);
  return WriteBytes(hive, key, name, reg::REG_SZ, data.c_str(),
                    static_cast<uint32_t>((data.size() + 1) * sizeof(char16_t)));
}

bool ReadDword(int32_t hive, std::u16string_view key, std::u16string_view name, uint32_t& value) {
  return ReadNumber(hive, key, name, reg::REG_DWORD, value);
}

bool WriteDword(int32_t hive, std::u16string_view key, std::u16string_view name, uint32_t value) {
  return WriteBytes(hive, key, name, reg::REG_DWORD, &value, sizeof(value));
}

bool ReadQword(int32_t hive, std::u16string_view key, std::u16string_view name, uint64_t& value) {
  return ReadNumber(hive, key, name, reg::REG_QWORD, value);
}

bool WriteQword(int32_t hive, std::u16string_view key, std::u16string_view name, uint64_t value) {
  return WriteBytes(hive, key, name, reg::REG_QWORD, &value, sizeof(value));
}

bool DeleteValue(int32_t hive, std::u16string_view key, std::u16string_view name) {
  OpenedKey opened;
  if (opened.Open(hive, key, reg::KEY_WRITE) != reg::ERROR_SUCCESS) return false;
  const reg::LSTATUS result = reg::RegDeleteValue(opened.get(), Terminated(name).c_str());
  return result == reg::ERROR_SUCCESS || result == reg::ERROR_FILE_NOT_FOUND;
}

bool DeleteKey(int32_t hive, std::u16string_view key) {
  const reg::LSTATUS result = reg::RegDeleteKey(Root(hive), Terminated(key).c_str());
  return result == reg::ERROR_SUCCESS || result == reg::ERROR_FILE_NOT_FOUND;
}

bool DeleteTree(int32_t hive, std::u16string_view key) {
  if (NamesRoot(key)) return false;
  reg::LSTATUS result = reg::ERROR_SUCCESS;
  {
    OpenedKey opened;
    const reg::LSTATUS open = opened.Open(hive, key, reg::KEY_ALL_ACCESS);
    if (open == reg::ERROR_FILE_NOT_FOUND) return true;
    if (open != reg::ERROR_SUCCESS) return false;
    result = reg::RegDeleteTree(opened.get(), nullptr);
  }
  // The tree delete empties the key; the key itself goes here.
  reg::RegDeleteKey(Root(hive), Terminated(key).c_str());
  return result == reg::ERROR_SUCCESS;
}

bool KeyExists(int32_t hive, std::u16string_view key) {
  OpenedKey opened;
  return opened.Open(hive, key, reg::KEY_READ) == reg::ERROR_SUCCESS;
}

bool EnumKeys(int32_t hive, std::u16string_view key, std::vector<std::u16string>& names, ListLimit* limit) {
  OpenedKey opened;
  if (opened.Open(hive, key, reg::KEY_READ) != reg::ERROR_SUCCESS) return false;
  std::vector<std::u16string> found;
  size_t used = 0;
  char16_t name[kKeyNameUnits];
  for (uint32_t index = 0;; ++index) {
    uint32_t length = kKeyNameUnits;
    if (reg::RegEnumKeyEx(opened.get(), index, name, &length) != reg::ERROR_SUCCESS) break;
    if (!TakeUnits(limit, used, length + 1)) return false;
    found.emplace_back(name, length);
  }
  names = std::move(found);
  return true;
}

bool EnumValues(int32_t hive, std::u16string_view key, std::vector<NamedText>& values, ListLimit* limit) {
  OpenedKey opened;
  if (opened.Open(hive, key, reg::KEY_READ) != reg::ERROR_SUCCESS) return false;
  std::vector<NamedText> found;
  size_t used = 0;
  std::vector<char16_t> name(kValueNameUnits);
  for (uint32_t index = 0;; ++index) {
    uint32_t length = kValueNameUnits;
    if (reg::RegEnumValue(opened.get(), index, name.data(), &length, nullptr, nullptr, nullptr) !=
        reg::ERROR_SUCCESS) {
      break;
    }
    NamedText entry{std::u16string(name.data(), length), {}};
    ReadOpenString(opened.get(), name.data(), entry.text);  // stays empty for other types
    if (!TakeUnits(limit, used, entry.name.size() + entry.text.size() + 2)) return false;
    found.push_back(std::move(entry));
  }
  values = std::move(found);
  return true;
}

bool CopyTree(int32_t hive, std::u16string_view source, std::u16string_view destination) {
  OpenedKey from;
  if (from.Open(hive, source, reg::KEY_READ) != reg::ERROR_SUCCESS) return false;
  OpenedKey to;
  if (to.Create(hive, destination, reg::KEY_ALL_ACCESS) != reg::ERROR_SUCCESS) return false;
  return reg::RegCopyTree(from.get(), nullptr, to.get()) == reg::ERROR_SUCCESS;
}

}  // namespace broker::regops
