#include "plugin/sandbox/number_text.h"

#include <limits>

namespace sandboxbroker {
namespace {

int DigitValue(char16_t c, int base) {
  int value = base;
  if (c >= u'0' && c <= u'9') value = c - u'0';
  if (c >= u'a' && c <= u'f') value = c - u'a' + 10;
  if (c >= u'A' && c <= u'F') value = c - u'A' + 10;
  return value < base ? value : -1;
}

// Skips the C runtime's blanks and one sign; answers where the digits start.
size_t SkipBlanksAndSign(const std::u16string& text, bool& negative) {
  size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) ++i;
  negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  return i;
}

}  // namespace

uint64_t ParseHex64(const std::u16string& text) {
  bool negative = false;
  size_t i = SkipBlanksAndSign(text, negative);
  if (i + 2 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X') &&
      DigitValue(text[i + 2], 16) >= 0) {
    i += 2;
  }
  uint64_t value = 0;
  bool overflow = false;
  for (int digit; i < text.size() && (digit = DigitValue(text[i], 16)) >= 0; ++i) {
    if (value >> 60 != 0) overflow = true;
    value = (value << 4) | static_cast<uint64_t>(digit);
  }
  if (overflow) return std::numeric_limits<uint64_t>::max();
  return negative ? 0 - value : value;
}

int32_t ParseClampedInt32(const std::u16string& text) {
  bool negative = false;
  size_t i = SkipBlanksAndSign(text, negative);
  constexpr int64_t kCap = int64_t{1} << 32;  // past either limit; stop growing there
  int64_t magnitude = 0;
  for (int digit; i < text.size() && (digit = DigitValue(text[i], 10)) >= 0; ++i) {
    magnitude = magnitude * 10 + digit;
    if (magnitude > kCap) magnitude = kCap;
  }
  const int64_t value = negative ? -magnitude : magnitude;
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

}  // namespace sandboxbroker
