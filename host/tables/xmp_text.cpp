#include "host/tables/xmp_text.h"

#include <cstdint>
#include <string>

#include "platform/utf.h"

namespace host {
namespace {

enum class Encoding { kEightBit, kUtf16Le, kUtf16Be, kUtf32Le, kUtf32Be };

struct Detected {
  Encoding encoding;
  size_t bomLength;
};

uint8_t At(std::string_view s, size_t i) {
  return static_cast<uint8_t>(s[i]);
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

Detected Detect(std::string_view p) {
  using namespace std::string_view_literals;
  // The UTF-32 marks first: FF FE 00 00 also starts like the UTF-16 one.
  if (StartsWith(p, "\x00\x00\xFE\xFF"sv)) return {Encoding::kUtf32Be, 4};
  if (StartsWith(p, "\xFF\xFE\x00\x00"sv)) return {Encoding::kUtf32Le, 4};
  if (StartsWith(p, "\xFE\xFF"sv)) return {Encoding::kUtf16Be, 2};
  if (StartsWith(p, "\xFF\xFE"sv)) return {Encoding::kUtf16Le, 2};
  if (p.size() >= 4) {
    // Without a mark, a packet starts with ASCII ('<' or blanks), whose zero
    // bytes give the encoding away.
    const bool z0 = At(p, 0) == 0, z1 = At(p, 1) == 0, z2 = At(p, 2) == 0, z3 = At(p, 3) == 0;
    if (!z0 && z1 && z2 && z3) return {Encoding::kUtf32Le, 0};
    if (z0 && z1 && z2 && !z3) return {Encoding::kUtf32Be, 0};
    if (!z0 && z1 && !z2 && z3) return {Encoding::kUtf16Le, 0};
    if (z0 && !z1 && z2 && !z3) return {Encoding::kUtf16Be, 0};
  }
  return {Encoding::kEightBit, 0};
}

// A zero character ends nothing in a packet; it is dropped like the 8-bit
// form's zero bytes.
std::string WithoutNul(std::string text) {
  std::erase(text, '\0');
  return text;
}

std::string FromUtf16(std::string_view p, bool bigEndian) {
  std::u16string units;
  units.reserve(p.size() / 2);
  const size_t end = p.size() & ~size_t{1};  // a stray last byte is no character
  for (size_t i = 0; i < end; i += 2) {
    units.push_back(
        static_cast<char16_t>(bigEndian ? (At(p, i) << 8) | At(p, i + 1) : (At(p, i + 1) << 8) | At(p, i)));
  }
  return WithoutNul(platform::Utf16ToUtf8(units));
}

std::string FromUtf32(std::string_view p, bool bigEndian) {
  std::string out;
  out.reserve(p.size() / 4);
  const size_t end = p.size() & ~size_t{3};
  for (size_t i = 0; i < end; i += 4) {
    const char32_t cp =
        bigEndian ? (char32_t{At(p, i)} << 24) | (At(p, i + 1) << 16) | (At(p, i + 2) << 8) | At(p, i + 3)
                  : (char32_t{At(p, i + 3)} << 24) | (At(p, i + 2) << 16) | (At(p, i + 1) << 8) | At(p, i);
    if (cp != 0) platform::AppendUtf8(out, cp);
  }
  return out;
}

}  // namespace

std::string XmpToEightBit(std::string_view packet) {
  const Detected d = Detect(packet);
  const std::string_view body = packet.substr(d.bomLength);
  switch (d.encoding) {
    case Encoding::kUtf16Le:
      return FromUtf16(body, false);
    case Encoding::kUtf16Be:
      return FromUtf16(body, true);
    case Encoding::kUtf32Le:
      return FromUtf32(body, false);
    case Encoding::kUtf32Be:
      return FromUtf32(body, true);
    case Encoding::kEightBit:
      break;
  }
  std::string out;
  out.reserve(packet.size());
  for (char c : packet) {
    if (c != '\0') out.push_back(c);
  }
  return out;
}

}  // namespace host
