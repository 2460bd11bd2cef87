// Text-only path functions the allowlists share. Paths are UTF-16, compared
// by code unit; nothing here touches the file system.
#ifndef BROKER_PATH_RULES_H_
#define BROKER_PATH_RULES_H_

#include <string>
#include <string_view>

#include "broker/path_root.h"

namespace broker {

// Every run of slashes and backslashes becomes one backslash; leading and
// trailing separators go. "//Software/Vantrel\\x/" -> "Software\Vantrel\x".
std::u16string NormalizePath(std::u16string_view text);

// A-Z to a-z only; no locale, every other code unit unchanged.
std::u16string AsciiLower(std::u16string_view text);

// The literal ".." forms on backslash-separated text: the whole text, "\..\",
// a leading "..\" or a trailing "\..". Single dots are not looked at.
bool HasDotDot(std::u16string_view text);

// Absolute, and neither a device or long-path form ("\\?\", "\\.\") nor
// holding a colon after the drive part (a stream or a second drive).
bool IsPlainAbsolutePath(std::u16string_view text);

// From the last '.' to the end; empty when there is none or when a backslash
// follows it.
std::u16string_view ExtensionOf(std::u16string_view text);

// The path is the folder itself or lies below it (backslash-separated).
bool IsWithin(std::u16string_view path, std::u16string_view folder);

// Exact ".pdf" suffix after at least one other character; callers pass
// lower-cased text.
bool EndsWithPdf(std::u16string_view text);

}  // namespace broker

#endif  // BROKER_PATH_RULES_H_
