// Numbers the plug-in reads from text: the published channel handle and the
// broker's decimal replies.
#ifndef PLUGIN_SANDBOX_NUMBER_TEXT_H_
#define PLUGIN_SANDBOX_NUMBER_TEXT_H_

#include <cstdint>
#include <string>

namespace sandboxbroker {

// wcstoull with base 16: blanks, one sign, an optional 0x, hexadecimal digits
// up to the first other character; overflow gives all ones.
uint64_t ParseHex64(const std::u16string& text);

// Blanks, one sign, decimal digits up to the first other character (0 when
// there are none), clamped to the signed 32-bit range.
int32_t ParseClampedInt32(const std::u16string& text);

}  // namespace sandboxbroker

#endif  // PLUGIN_SANDBOX_NUMBER_TEXT_H_
