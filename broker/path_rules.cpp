#include "broker/path_rules.h"

#include <algorithm>

#include "broker/path_escape.h"

namespace broker {
namespace {

bool IsSeparator(char16_t c) {
  return c == u'\\' || c == u'/';
}

}  // namespace

std::u16string NormalizePath(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (const char16_t c : text) {
    if (!IsSeparator(c)) {
      out.push_back(c);
    } else if (!out.empty() && out.back() != u'\\') {
      out.push_back(u'\\');
    }
  }
  if (!out.empty() && out.back() == u'\\') out.pop_back();
  return out;
}

std::u16string AsciiLower(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return out;
}

bool HasDotDot(std::u16string_view text) {
  return text == u".." || text.find(u"\\..\\") != std::u16string_view::npos || text.starts_with(u"..\\") ||
         (text.size() >= 3 && text.ends_with(u"\\.."));
}

bool IsPlainAbsolutePath(std::u16string_view text) {
  if (!IsAbsolutePath(text)) return false;
  const bool devicePrefix =
      text.size() > 3 && IsSeparator(text[0]) && (text[2] == u'?' || text[2] == u'.') && IsSeparator(text[3]);
  if (devicePrefix) return false;
  return text.size() < 3 || text.find(u':', 2) == std::u16string_view::npos;
}

std::u16string_view ExtensionOf(std::u16string_view text) {
  const size_t dot = text.rfind(u'.');
  if (dot == std::u16string_view::npos) return {};
  const size_t slash = text.rfind(u'\\');
  if (slash != std::u16string_view::npos && slash > dot) return {};
  return text.substr(dot);
}

bool IsWithin(std::u16string_view path, std::u16string_view folder) {
  if (path.size() < folder.size() || !path.starts_with(folder)) return false;
  return path.size() == folder.size() || path[folder.size()] == u'\\';
}

bool EndsWithPdf(std::u16string_view text) {
  return text.size() >= 5 && text.ends_with(u".pdf");
}

std::u16string FolderForm(std::u16string_view normalized) {
  return FolderNamesFoldCase() ? AsciiLower(normalized) : std::u16string(normalized);
}

CheckedPath::CheckedPath(std::u16string_view text)
    : raw(text),
      normalized(NormalizePath(text)),
      lower(AsciiLower(normalized)),
      folded(FolderNamesFoldCase() ? lower : normalized) {}

bool ClimbsOut(const CheckedPath& path) {
  return HasDotDot(path.lower) || HasDotDotForm(path.lower);
}

// The forms differ only in letter case, so their lengths are the same.
bool LiesBelow(const CheckedPath& path, const CheckedPath& folder) {
  return path.lower.size() >= folder.lower.size() + 2 && IsWithin(path.folded, folder.folded);
}

bool OpensElsewhere(const CheckedPath& path, const CheckedPath& folder) {
  if (LeadingSeparators(path.raw) != LeadingSeparators(folder.raw)) return true;
  const size_t below = std::min(folder.lower.size(), path.lower.size());
  return HasDeviceComponent(std::u16string_view(path.lower).substr(below));
}

bool NamesDevice(const CheckedPath& path) {
  return HasDeviceComponent(path.lower);
}

}  // namespace broker
