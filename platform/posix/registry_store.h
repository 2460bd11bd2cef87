// The POSIX registry store: a Windows-like registry kept in one SQLite
// database per hive.
//
// The calls mirror the Win32 ones the product needs, with their error codes,
// so code written against the Win32 registry maps onto them call for call.
// Names are UTF-16 and null-terminated (nullptr means the empty name); key
// and value names compare ASCII case-insensitively and keep the case they
// were created with; subkeys and values enumerate in creation order.
//
// The databases "HKEY_CURRENT_USER.db" and "HKEY_LOCAL_MACHINE.db" live in
// $VANTREL_REGISTRY_DIR, else $XDG_CONFIG_HOME/vantrel/registry (by default
// ~/.config/vantrel/registry). The folder is made, mode 0700, on the first
// write; until then every key but the hive's root is absent. Several
// processes may read and write at once. A damaged database gives errors,
// never a reset. Each hive's file is bounded (32 MiB): a write or copy that
// would pass the bound fails with ERROR_DISK_FULL and changes nothing.
#ifndef PLATFORM_POSIX_REGISTRY_STORE_H_
#define PLATFORM_POSIX_REGISTRY_STORE_H_

#include <cstdint>
#include <string>

namespace platform::registry_store {

using LSTATUS = int32_t;
using REGSAM = uint32_t;

// A key handle: one of the two roots or a key opened by this process.
enum class HKEY : uint32_t {};
inline constexpr HKEY HKEY_CURRENT_USER{0x80000001u};
inline constexpr HKEY HKEY_LOCAL_MACHINE{0x80000002u};

inline constexpr LSTATUS ERROR_SUCCESS = 0;
inline constexpr LSTATUS ERROR_FILE_NOT_FOUND = 2;
inline constexpr LSTATUS ERROR_PATH_NOT_FOUND = 3;
inline constexpr LSTATUS ERROR_ACCESS_DENIED = 5;
inline constexpr LSTATUS ERROR_INVALID_HANDLE = 6;
inline constexpr LSTATUS ERROR_OUTOFMEMORY = 14;
inline constexpr LSTATUS ERROR_DISK_FULL = 112;
inline constexpr LSTATUS ERROR_INVALID_PARAMETER = 87;
inline constexpr LSTATUS ERROR_BAD_PATHNAME = 161;
inline constexpr LSTATUS ERROR_BUSY = 170;
inline constexpr LSTATUS ERROR_MORE_DATA = 234;
inline constexpr LSTATUS ERROR_NO_MORE_ITEMS = 259;
inline constexpr LSTATUS ERROR_NOACCESS = 998;
inline constexpr LSTATUS ERROR_BADDB = 1009;
inline constexpr LSTATUS ERROR_KEY_DELETED = 1018;
inline constexpr LSTATUS ERROR_REGISTRY_IO_FAILED = 1016;

inline constexpr uint32_t REG_NONE = 0;
inline constexpr uint32_t REG_SZ = 1;
inline constexpr uint32_t REG_EXPAND_SZ = 2;
inline constexpr uint32_t REG_BINARY = 3;
inline constexpr uint32_t REG_DWORD = 4;
inline constexpr uint32_t REG_MULTI_SZ = 7;
inline constexpr uint32_t REG_QWORD = 11;

inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_NOTIFY = 0x0010;
inline constexpr REGSAM DELETE = 0x00010000;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

inline constexpr uint32_t REG_CREATED_NEW_KEY = 1;
inline constexpr uint32_t REG_OPENED_EXISTING_KEY = 2;

// Longest key name component and value name, in UTF-16 units, as Windows
// allows: a longer name would not fit the 256-unit buffer of an enumeration.
inline constexpr size_t kMaxKeyNameLength = 255;
inline constexpr size_t kMaxValueNameLength = 16383;

// Opens `subKey` below `key` (empty: a new handle to `key` itself).
LSTATUS RegOpenKeyEx(HKEY key, const char16_t* subKey, REGSAM access, HKEY* result);

// Opens or creates `subKey` with every missing parent. `disposition` (may be
// null) receives REG_CREATED_NEW_KEY or REG_OPENED_EXISTING_KEY.
LSTATUS RegCreateKeyEx(HKEY key, const char16_t* subKey, REGSAM access, HKEY* result, uint32_t* disposition);

LSTATUS RegCloseKey(HKEY key);

// Without `data`, reports the type and size only. With it, `*dataSize` is the
// buffer's size in and the value's size out; a buffer too small gives
// ERROR_MORE_DATA and the size needed.
LSTATUS RegQueryValueEx(HKEY key, const char16_t* valueName, uint32_t* type, uint8_t* data,
                        uint32_t* dataSize);

// Stores the bytes as given, of any type; nothing is added or checked.
LSTATUS RegSetValueEx(HKEY key, const char16_t* valueName, uint32_t type, const uint8_t* data,
                      uint32_t dataSize);

LSTATUS RegDeleteValue(HKEY key, const char16_t* valueName);

// Deletes a key that has no subkeys (ERROR_ACCESS_DENIED otherwise); an empty
// `subKey` names `key` itself.
LSTATUS RegDeleteKey(HKEY key, const char16_t* subKey);

// Deletes `subKey` with everything below it; with an empty `subKey`, every
// value and subkey of `key` but not `key` itself.
LSTATUS RegDeleteTree(HKEY key, const char16_t* subKey);

// `*nameLength` is the buffer's size in units (terminator included) in, and
// the name's length out. ERROR_NO_MORE_ITEMS past the last one.
LSTATUS RegEnumKeyEx(HKEY key, uint32_t index, char16_t* name, uint32_t* nameLength);
LSTATUS RegEnumValue(HKEY key, uint32_t index, char16_t* name, uint32_t* nameLength, uint32_t* type,
                     uint8_t* data, uint32_t* dataSize);

// Copies the values and subkeys of `subKey` below `source` (empty: `source`
// itself) into `destination`, merging with what is there: existing values are
// replaced, existing subkeys receive the copied content. The source is read
// as it was when the copy began, so a destination inside it is copied once.
LSTATUS RegCopyTree(HKEY source, const char16_t* subKey, HKEY destination);

// Makes every change to the key's hive durable in the database file itself.
LSTATUS RegFlushKey(HKEY key);

// The folder holding the hive databases; empty when no home folder is known.
std::string RegistryFolder();

}  // namespace platform::registry_store

#endif  // PLATFORM_POSIX_REGISTRY_STORE_H_
