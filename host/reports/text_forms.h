// The two forms a report gives a path whose bytes may not be UTF-8: readable
// text, and the exact bytes when the text cannot carry them.
#ifndef HOST_REPORTS_TEXT_FORMS_H_
#define HOST_REPORTS_TEXT_FORMS_H_

#include <string>
#include <string_view>

namespace reports {

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

// `bytes` with each byte that is not part of a well-formed sequence replaced
// by U+FFFD.
std::string Utf8Lossy(std::string_view bytes);

// RFC 4648 base64, padded.
std::string Base64(std::string_view bytes);

}  // namespace reports

#endif  // HOST_REPORTS_TEXT_FORMS_H_
