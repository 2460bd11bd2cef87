/*
 * Escapes control bytes in text meant for a terminal and prints lines through that escaping.
 * VisibleControls walks the bytes once and hands C0 controls and DEL to AppendEscaped, which picks
 * a letter escape or falls back to AppendOctal; PrintLine escapes only when the stream is a
 * terminal.
 */
#include "host/cli/terminal_text.h"

namespace host {
namespace {

void AppendOctal(std::string& out, unsigned char byte) {
  out += '\\';
  // Three octal digits cover a byte: the top two bits, then two groups of three, so 0x1B gives
  // "\033".
  out += static_cast<char>('0' + (byte >> 6));
  out += static_cast<char>('0' + ((byte >> 3) & 7));
  out += static_cast<char>('0' + (byte & 7));
}

void AppendEscaped(std::string& out, unsigned char byte) {
  switch (byte) {
    case '\a':
      out += "\\a";
      return;
    case '\b':
      out += "\\b";
      return;
    case '\f':
      out += "\\f";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\v':
      out += "\\v";
      return;
    default:
      AppendOctal(out, byte);
  }
}

}  // namespace

std::string VisibleControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte < 0x20 && byte != '\n' && byte != '\t') || byte == 0x7F) {
      AppendEscaped(out, byte);
    } else if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      // A C1 control in UTF-8: both of its bytes, as `ls` shows them.
      AppendOctal(out, byte);
      // The pre-increment consumes the second byte so the loop does not copy it again.
      AppendOctal(out, static_cast<unsigned char>(text[++i]));
    } else {
      out += text[i];
    }
  }
  return out;
}

void PrintLine(std::FILE* stream, std::string_view line) {
  const std::string text = IsTerminal(stream) ? VisibleControls(line) : std::string(line);
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fputc('\n', stream);
  std::fflush(stream);
}

}  // namespace host
