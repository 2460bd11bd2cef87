#include "tests/support/registry_fixture.h"

#include <random>

namespace testing_support {

std::string Utf16Bytes(std::u16string_view text) {
  std::string bytes;
  for (char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

std::u16string RandomHex8() {
  static constexpr char16_t kDigits[] = u"0123456789abcdef";
  std::uint32_t value = std::random_device{}();
  std::u16string hex;
  for (int i = 0; i < 8; ++i, value >>= 4) hex.insert(hex.begin(), kDigits[value & 0xF]);
  return hex;
}

}  // namespace testing_support
