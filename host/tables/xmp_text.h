// XMP packets as the 8-bit, NUL-free text the host hands to plug-ins.
#ifndef HOST_TABLES_XMP_TEXT_H_
#define HOST_TABLES_XMP_TEXT_H_

#include <string>
#include <string_view>

namespace host {

// A UTF-16 or UTF-32 packet (told by its byte-order mark, or by the zero
// bytes around its leading ASCII characters) becomes UTF-8; an 8-bit packet is
// kept as it is. NUL characters are dropped either way, since the plug-in
// reads the text only up to the first one.
std::string XmpToEightBit(std::string_view packet);

}  // namespace host

#endif  // HOST_TABLES_XMP_TEXT_H_
