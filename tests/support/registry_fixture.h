// Test-side access to the platform's registry: the raw values the broker's
// primitives never write themselves, and a private place for each test.
#ifndef TESTS_SUPPORT_REGISTRY_FIXTURE_H_
#define TESTS_SUPPORT_REGISTRY_FIXTURE_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace testing_support {

inline constexpr uint32_t kRegSz = 1;
inline constexpr uint32_t kRegExpandSz = 2;
inline constexpr uint32_t kRegBinary = 3;
inline constexpr uint32_t kRegDword = 4;
inline constexpr uint32_t kRegQword = 11;

// Windows: nothing to prepare, Wine's own registry is used. POSIX: a fresh
// VANTREL_REGISTRY_DIR, removed again (with the variable) by the destructor.
class RegistrySandbox {
 public:
  RegistrySandbox();
  ~RegistrySandbox();
  RegistrySandbox(const RegistrySandbox&) = delete;
  RegistrySandbox& operator=(const RegistrySandbox&) = delete;

 private:
  std::string folder_;
};

// Eight lowercase hexadecimal digits, different on every call: for names of
// keys and folders private to one test.
std::u16string RandomHex8();

// UTF-16 code units as little-endian bytes, the registry's own layout.
std::string Utf16Bytes(std::u16string_view text);

// Stores exactly `bytes` with `type`, creating the key. On Windows the bytes
// are followed in memory by a non-zero unit, so nothing adds a terminator.
bool SetRawValue(int32_t hive, std::u16string_view key, std::u16string_view name, uint32_t type,
                 std::string_view bytes);
bool GetRawValue(int32_t hive, std::u16string_view key, std::u16string_view name, uint32_t* type,
                 std::string* bytes);
bool CreateRawKey(int32_t hive, std::u16string_view key);
// Removes the key and everything below it; true also when it was absent.
bool RemoveRawTree(int32_t hive, std::u16string_view key);

}  // namespace testing_support

#endif  // TESTS_SUPPORT_REGISTRY_FIXTURE_H_
