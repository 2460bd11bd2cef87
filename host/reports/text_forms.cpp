/*
 * Checks, repairs and encodes byte strings as text. SequenceLength measures one well-formed UTF-8
 * sequence at a position, or answers 0. IsValidUtf8 and Utf8Lossy both walk the bytes with it.
 * Base64 works on its own.
 */
#include "host/reports/text_forms.h"

#include <cstdint>

namespace reports {
namespace {

// The length of the well-formed sequence at `at`, or 0.
size_t SequenceLength(std::string_view bytes, size_t at) {
  // Reads bytes as unsigned, so a lead such as 0xE2 compares as 226 and not as a negative char.
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
  const uint8_t lead = byte(at);
  if (lead < 0x80) return 1;
  size_t length = 0;
  uint8_t low = 0x80;
  uint8_t high = 0xBF;
  // 0xC0 and 0xC1 fall to the final else: any two-byte form they start would be overlong.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    return 0;
  }
  // Checked before any continuation byte is read, so a sequence cut off at the end never reads
  // past `bytes`.
  if (at + length > bytes.size()) return 0;
  // Only the second byte has a narrowed range. For example, E0 80 80 fails here because 0x80 is
  // below 0xA0, and ED A0 80 fails because 0xA0 is above 0x9F.
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (size_t i = 2; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
  }
  return length;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  for (size_t at = 0; at < bytes.size();) {
    const size_t length = SequenceLength(bytes, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

std::string Utf8Lossy(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (size_t at = 0; at < bytes.size();) {
    const size_t length = SequenceLength(bytes, at);
    // Only the lead byte is replaced, and the scan resumes at the next byte. A cut-off E2 82 at
    // the end therefore yields two replacement characters: one for E2 (too short) and one for the
    // lone 82.
    if (length == 0) {
      text += "\xEF\xBF\xBD";
      ++at;
    } else {
      text.append(bytes.substr(at, length));
      at += length;
    }
  }
  return text;
}

std::string Base64(std::string_view bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Four output characters for every three input bytes, rounded up. For example, 5 bytes reserve
  // (5+2)/3*4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t at = 0;
  for (; at + 3 <= bytes.size(); at += 3) {
    const uint32_t group = static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) << 16 |
                           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8 |
                           static_cast<uint8_t>(bytes[at + 2]);
    for (int shift = 18; shift >= 0; shift -= 6) out += kAlphabet[(group >> shift) & 0x3F];
  }
  const size_t rest = bytes.size() - at;
  // Pads the last one or two bytes. Two leftover bytes give three characters and one '='. One
  // leftover byte gives two characters and "==".
  if (rest > 0) {
    uint32_t group = static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) << 16;
    if (rest == 2) group |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8;
    out += kAlphabet[(group >> 18) & 0x3F];
    out += kAlphabet[(group >> 12) & 0x3F];
    out += rest == 2 ? kAlphabet[(group >> 6) & 0x3F] : '=';
    out += '=';
  }
  return out;
}

}  // namespace reports
