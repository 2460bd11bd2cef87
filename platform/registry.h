// The registry as the product uses it, the same on every platform: the Win32
// registry on Windows, the SQLite store of platform/posix on POSIX. Status
// codes are the Win32 ones on both. Names are terminated at their first
// U+0000, as the W calls would read them.
#ifndef PLATFORM_REGISTRY_H_
#define PLATFORM_REGISTRY_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::registry {

using Status = int32_t;
inline constexpr Status kSuccess = 0;
inline constexpr Status kFileNotFound = 2;
// ERROR_DISK_FULL: the settings have reached their bound; nothing was changed.
inline constexpr Status kStoreFull = 112;

// The most the product's settings may take, 32 MiB: the POSIX store bounds
// each hive's file to it, and the broker what it writes under the maker's
// keys, on every platform. The product keeps six small settings (well under
// 4 KiB); this is twice the largest listing a broker reply may carry, yet a
// requester copying trees into each other in turn stops here rather than
// doubling the settings until the disk is full.
inline constexpr uint64_t kMaxStoreBytes = uint64_t{32} << 20;

inline constexpr uint32_t kTypeSz = 1;
inline constexpr uint32_t kTypeExpandSz = 2;
inline constexpr uint32_t kTypeDword = 4;
inline constexpr uint32_t kTypeQword = 11;

// Hive 1 is HKEY_LOCAL_MACHINE, any other value HKEY_CURRENT_USER.
inline constexpr int32_t kLocalMachine = 1;
inline constexpr int32_t kCurrentUser = 0;

enum class Access { kRead, kWrite, kAll };

// An open key, closed by the destructor on every path out.
class Key {
 public:
  Key() = default;
  ~Key();
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;

  Status Open(int32_t hive, std::u16string_view path, Access access);
  // Creates missing keys on the way.
  Status Create(int32_t hive, std::u16string_view path, Access access);

  // Without `data`, the type and size only; with it, `*size` is the buffer's
  // size in and the value's size out.
  Status Query(std::u16string_view name, uint32_t* type, void* data, uint32_t* size) const;
  // Stores the bytes as given.
  Status Set(std::u16string_view name, uint32_t type, const void* data, uint32_t size) const;
  Status DeleteValue(std::u16string_view name) const;
  // Every value and subkey below this key, not the key itself.
  Status DeleteContents() const;
  // `*length` is the buffer's size in units (terminator included) in, the
  // name's length out; anything but kSuccess ends an enumeration.
  Status EnumKey(uint32_t index, char16_t* name, uint32_t* length) const;
  // With `dataSize`, also the value's size in bytes.
  Status EnumValue(uint32_t index, char16_t* name, uint32_t* length, uint32_t* dataSize = nullptr) const;
  // Merges this key's values and subkeys into `destination`.
  Status CopyTreeTo(const Key& destination) const;

 private:
  uintptr_t handle_ = 0;
  bool open_ = false;
};

// A key without subkeys.
Status DeleteKey(int32_t hive, std::u16string_view path);

// The typed values below: reads set their output only on success; writes
// create the key and any missing parent (KEY_WRITE) and store the value.

// REG_SZ or REG_EXPAND_SZ (unexpanded), up to the first U+0000. A stored
// value may lack its terminator or end in half a unit.
bool ReadString(const Key& key, std::u16string_view name, std::u16string& text);
// The same from the key at `path`, opened for reading.
bool ReadString(int32_t hive, std::u16string_view path, std::u16string_view name, std::u16string& text);

// Which stored sizes a number read takes: exactly the number's, or any up to
// it with the missing high bytes zero, as a RegQueryValueExW straight into
// the number would.
enum class StoredSize { kExact, kUpTo };

// A REG_DWORD from the key at `path`.
bool ReadDword(int32_t hive, std::u16string_view path, std::u16string_view name, uint32_t& value,
               StoredSize size);
// A REG_QWORD of exactly 8 bytes from the key at `path`.
bool ReadQword(int32_t hive, std::u16string_view path, std::u16string_view name, uint64_t& value);

// What WriteString stores: the text's units and one terminating U+0000.
uint32_t StringBytes(std::u16string_view text);

// As REG_SZ with its terminator, any U+0000 inside kept.
bool WriteString(int32_t hive, std::u16string_view path, std::u16string_view name, std::u16string_view text);
bool WriteDword(int32_t hive, std::u16string_view path, std::u16string_view name, uint32_t value);
bool WriteQword(int32_t hive, std::u16string_view path, std::u16string_view name, uint64_t value);

}  // namespace platform::registry

#endif  // PLATFORM_REGISTRY_H_
