#include "broker/request_text.h"

#include <limits>

namespace broker {
namespace {

bool IsCSpace(char16_t c) {
  return c == u' ' || (c >= u'\t' && c <= u'\r');
}
bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Skips blanks and one sign; returns the position of the first digit.
size_t SignedStart(std::u16string_view text, bool& negative) {
  size_t i = 0;
  while (i < text.size() && IsCSpace(text[i])) ++i;
  negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }
  return i;
}

}  // namespace

std::u16string ToHex(std::string_view bytes) {
  static constexpr char16_t kDigits[] = u"0123456789abcdef";
  std::u16string out;
  out.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 0xF]);
  }
  return out;
}

std::optional<std::string> FromHex(std::u16string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 2);
  for (size_t i = 0; i < text.size(); i += 2) {
    const int high = HexValue(text[i]);
    const int low = HexValue(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    out.push_back(static_cast<char>((high << 4) | low));
  }
  return out;
}

int64_t ParseSigned64(std::u16string_view text) {
  bool negative = false;
  size_t i = SignedStart(text, negative);
  constexpr uint64_t kMaxMagnitude = uint64_t{1} << 63;  // one past INT64_MAX
  uint64_t magnitude = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    if (magnitude > (kMaxMagnitude - static_cast<uint64_t>(text[i] - u'0')) / 10) {
      magnitude = kMaxMagnitude;
      while (i < text.size() && IsDigit(text[i])) ++i;
      break;
    }
    magnitude = magnitude * 10 + static_cast<uint64_t>(text[i] - u'0');
  }
  if (negative)
    return magnitude >= kMaxMagnitude ? std::numeric_limits<int64_t>::min()
                                      : -static_cast<int64_t>(magnitude);
  return magnitude >= kMaxMagnitude ? std::numeric_limits<int64_t>::max() : static_cast<int64_t>(magnitude);
}

uint64_t ParseUnsigned64(std::u16string_view text) {
  bool negative = false;
  size_t i = SignedStart(text, negative);
  uint64_t value = 0;
  bool overflow = false;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    const auto digit = static_cast<uint64_t>(text[i] - u'0');
    if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10) overflow = true;
    value = value * 10 + digit;
  }
  if (overflow) return std::numeric_limits<uint64_t>::max();
  return negative ? 0 - value : value;
}

std::u16string ToDecimal(uint64_t value) {
  std::u16string digits;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
    value /= 10;
  } while (value != 0);
  return digits;
}

}  // namespace broker
