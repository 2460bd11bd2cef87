// Conversions between request texts and the values the broker works with.
#ifndef BROKER_REQUEST_TEXT_H_
#define BROKER_REQUEST_TEXT_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace broker {

// Two lowercase digits per byte, high nibble first.
std::u16string ToHex(std::string_view bytes);

// Even length and nothing but 0-9, a-f, A-F; otherwise none.
std::optional<std::string> FromHex(std::u16string_view text);

// Leading white space, one sign, digits up to the first non-digit, 0 when
// there are none; clamped to the signed 64-bit range as _wtoi64 does.
int64_t ParseSigned64(std::u16string_view text);

// As wcstoull with base 10: a minus sign negates modulo 2^64 and overflow
// gives the largest value.
uint64_t ParseUnsigned64(std::u16string_view text);

std::u16string ToDecimal(uint64_t value);

}  // namespace broker

#endif  // BROKER_REQUEST_TEXT_H_
