#include <windows.h>

#include <cwchar>
#include <vector>

#include "broker/registry_ops.h"

namespace broker::regops {
namespace {

// Subkey names up to 255 units plus the terminator; value names up to 16,383.
constexpr DWORD kKeyNameUnits = 256;
constexpr DWORD kValueNameUnits = 0x4000;

HKEY Root(int32_t hive) {
  return hive == 1 ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

// Null-terminated for the W calls; wchar_t is UTF-16 here.
std::wstring Wide(std::u16string_view text) {
  return std::wstring(text.begin(), text.end());
}

std::u16string Utf16(const wchar_t* text, size_t length) {
  return std::u16string(text, text + length);
}

// Closes the key on every path out of a primitive.
class OpenedKey {
 public:
  OpenedKey() = default;
  ~OpenedKey() {
    if (key_) RegCloseKey(key_);
  }
  OpenedKey(const OpenedKey&) = delete;
  OpenedKey& operator=(const OpenedKey&) = delete;
  HKEY* out() { return &key_; }
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

LONG OpenKey(int32_t hive, std::u16string_view path, REGSAM access, OpenedKey& key) {
  return RegOpenKeyExW(Root(hive), Wide(path).c_str(), 0, access, key.out());
}

LONG CreateKey(int32_t hive, std::u16string_view path, REGSAM access, OpenedKey& key) {
  return RegCreateKeyExW(Root(hive), Wide(path).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr,
                         key.out(), nullptr);
}

// A string value of an open key: the size first, then the data into a zeroed
// buffer with room for a terminator the stored value may lack.
bool ReadOpenString(HKEY key, const wchar_t* name, std::u16string& text) {
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
  if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
  std::vector<wchar_t> buffer(size / 2 + 2, L'\0');
  DWORD returned = size;
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &returned) !=
      ERROR_SUCCESS) {
    return false;
  }
  buffer[returned / 2] = L'\0';
  text = Utf16(buffer.data(), wcslen(buffer.data()));
  return true;
}

// A fixed-size number: the type and the size stored must both match.
template <typename Number>
bool ReadNumber(int32_t hive, std::u16string_view path, std::u16string_view name, DWORD wantedType,
                Number& value) {
  OpenedKey key;
  if (OpenKey(hive, path, KEY_READ, key) != ERROR_SUCCESS) return false;
  DWORD type = 0;
  Number data = 0;
  DWORD size = sizeof(data);
  if (RegQueryValueExW(key.get(), Wide(name).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&data),
                       &size) != ERROR_SUCCESS) {
    return false;
  }
  if (type != wantedType || size != sizeof(data)) return false;
  value = data;
  return true;
}

bool WriteBytes(int32_t hive, std::u16string_view path, std::u16string_view name, DWORD type,
                const void* data, DWORD size) {
  OpenedKey key;
  if (CreateKey(hive, path, KEY_WRITE, key) != ERROR_SUCCESS) return false;
  return RegSetValueExW(key.get(), Wide(name).c_str(), 0, type, static_cast<const BYTE*>(data), size) ==
         ERROR_SUCCESS;
}

}  // namespace

bool ReadString(int32_t hive, std::u16string_view key, std::u16string_view name, std::u16string& text) {
  OpenedKey opened;
  if (OpenKey(hive, key, KEY_READ, opened) != ERROR_SUCCESS) return false;
  return ReadOpenString(opened.get(), Wide(name).c_str(), text);
}

bool WriteString(int32_t hive, std::u16string_view key, std::u16string_view name, std::u16string_view text) {
  const std::wstring data = Wide(text);
  return WriteBytes(hive, key, name, REG_SZ, data.c_str(),
                    static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
}

bool ReadDword(int32_t hive, std::u16string_view key, std::u16string_view name, uint32_t& value) {
  DWORD number = 0;
  if (!ReadNumber(hive, key, name, REG_DWORD, number)) return false;
  value = number;
  return true;
}

bool WriteDword(int32_t hive, std::u16string_view key, std::u16string_view name, uint32_t value) {
  const DWORD number = value;
  return WriteBytes(hive, key, name, REG_DWORD, &number, sizeof(number));
}

bool ReadQword(int32_t hive, std::u16string_view key, std::u16string_view name, uint64_t& value) {
  return ReadNumber(hive, key, name, REG_QWORD, value);
}

bool WriteQword(int32_t hive, std::u16string_view key, std::u16string_view name, uint64_t value) {
  return WriteBytes(hive, key, name, REG_QWORD, &value, sizeof(value));
}

bool DeleteValue(int32_t hive, std::u16string_view key, std::u16string_view name) {
  OpenedKey opened;
  if (OpenKey(hive, key, KEY_WRITE, opened) != ERROR_SUCCESS) return false;
  const LONG result = RegDeleteValueW(opened.get(), Wide(name).c_str());
  return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
}

bool DeleteKey(int32_t hive, std::u16string_view key) {
  const LONG result = RegDeleteKeyW(Root(hive), Wide(key).c_str());
  return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
}

bool DeleteTree(int32_t hive, std::u16string_view key) {
  if (NamesRoot(key)) return false;
  LONG result = ERROR_SUCCESS;
  {
    OpenedKey opened;
    const LONG open = OpenKey(hive, key, KEY_ALL_ACCESS, opened);
    if (open == ERROR_FILE_NOT_FOUND) return true;
    if (open != ERROR_SUCCESS) return false;
    result = RegDeleteTreeW(opened.get(), nullptr);
  }
  // The tree delete empties the key; the key itself goes here.
  RegDeleteKeyW(Root(hive), Wide(key).c_str());
  return result == ERROR_SUCCESS;
}

bool KeyExists(int32_t hive, std::u16string_view key) {
  OpenedKey opened;
  return OpenKey(hive, key, KEY_READ, opened) == ERROR_SUCCESS;
}

bool EnumKeys(int32_t hive, std::u16string_view key, std::vector<std::u16string>& names, ListLimit* limit) {
  OpenedKey opened;
  if (OpenKey(hive, key, KEY_READ, opened) != ERROR_SUCCESS) return false;
  std::vector<std::u16string> found;
  size_t used = 0;
  wchar_t name[kKeyNameUnits];
  for (DWORD index = 0;; ++index) {
    DWORD length = kKeyNameUnits;
    if (RegEnumKeyExW(opened.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      break;
    }
    if (!TakeUnits(limit, used, length + 1)) return false;
    found.push_back(Utf16(name, length));
  }
  names = std::move(found);
  return true;
}

bool EnumValues(int32_t hive, std::u16string_view key, std::vector<NamedText>& values, ListLimit* limit) {
  OpenedKey opened;
  if (OpenKey(hive, key, KEY_READ, opened) != ERROR_SUCCESS) return false;
  std::vector<NamedText> found;
  size_t used = 0;
  std::vector<wchar_t> name(kValueNameUnits);
  for (DWORD index = 0;; ++index) {
    DWORD length = kValueNameUnits;
    if (RegEnumValueW(opened.get(), index, name.data(), &length, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      break;
    }
    NamedText entry{Utf16(name.data(), length), {}};
    ReadOpenString(opened.get(), name.data(), entry.text);  // stays empty for other types
    if (!TakeUnits(limit, used, entry.name.size() + entry.text.size() + 2)) return false;
    found.push_back(std::move(entry));
  }
  values = std::move(found);
  return true;
}

bool CopyTree(int32_t hive, std::u16string_view source, std::u16string_view destination) {
  OpenedKey from;
  if (OpenKey(hive, source, KEY_READ, from) != ERROR_SUCCESS) return false;
  OpenedKey to;
  if (CreateKey(hive, destination, KEY_ALL_ACCESS, to) != ERROR_SUCCESS) return false;
  return RegCopyTreeW(from.get(), nullptr, to.get()) == ERROR_SUCCESS;
}

}  // namespace broker::regops
