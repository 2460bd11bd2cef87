// Text-only path functions the allowlists share, and the checked path they
// read a request's path through. Paths are UTF-16, compared by code unit;
// nothing here touches the file system. Below this: the platform's own path
// reading (broker/path_root.h) and the forms the system resolves differently
// from the text (broker/path_escape.h).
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

// The form folder names compare in on this platform: normalized text with
// A-Z folded where the platform's names ignore case, else as it is.
std::u16string FolderForm(std::u16string_view normalized);

// A path as received and the forms a check reads, each made once. It views
// the text it was made from, which must outlive it.
struct CheckedPath {
  explicit CheckedPath(std::u16string_view text);

  std::u16string_view raw;    // what the system will open
  std::u16string normalized;  // NormalizePath(raw)
  std::u16string lower;       // AsciiLower(normalized): rules and extensions compare it
  std::u16string folded;      // FolderForm(normalized): folders compare in it
};

// The literal ".." forms of the lower form, and those Win32 strips into "..".
bool ClimbsOut(const CheckedPath& path);

// Strictly below the folder, compared in folder form.
bool LiesBelow(const CheckedPath& path, const CheckedPath& folder);

// For a path that lies below the folder: whether the system would still open
// something else, because the two are rooted differently (NormalizePath drops
// the leading separators) or a component below the folder names a device.
bool OpensElsewhere(const CheckedPath& path, const CheckedPath& folder);

// A component of the path names a device.
bool NamesDevice(const CheckedPath& path);

}  // namespace broker

#endif  // BROKER_PATH_RULES_H_
