// UTF-8 <-> UTF-16, the same on every platform: on POSIX 8-bit text is UTF-8
// and the wide form UTF-16; on Windows the wide form is the system's own.
#ifndef PLATFORM_UTF_H_
#define PLATFORM_UTF_H_

#include <string>
#include <string_view>

namespace platform {

// Malformed input (bad UTF-8, unpaired surrogates) becomes U+FFFD, one per
// maximal bad subsequence, so a conversion never fails and never drops text.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// Appends one code point; one outside Unicode or a surrogate is U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace platform

#endif  // PLATFORM_UTF_H_
