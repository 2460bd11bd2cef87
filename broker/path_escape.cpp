#include "broker/path_escape.h"

#include <array>

namespace broker {
namespace {

bool IsSeparator(char16_t c) {
  return c == u'\\' || c == u'/';
}

// Calls fn on each backslash-separated component until it returns true.
template <typename Fn>
bool AnyComponent(std::u16string_view text, Fn fn) {
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(u'\\', start);
    if (end == std::u16string_view::npos) end = text.size();
    if (fn(text.substr(start, end - start))) return true;
    start = end + 1;
  }
  return false;
}

bool IsDotDotForm(std::u16string_view component) {
  size_t dots = 0;
  for (const char16_t c : component) {
    if (c == u'.') {
      ++dots;
    } else if (c != u' ') {
      return false;
    }
  }
  return dots >= 2;
}

bool IsDeviceDigit(char16_t c) {
  return (c >= u'1' && c <= u'9') || c == u'\u00b9' || c == u'\u00b2' || c == u'\u00b3';
}

bool IsDeviceName(std::u16string_view component) {
  // Windows looks at the name before the first dot or colon, trailing spaces
  // removed.
  std::u16string_view stem = component.substr(0, component.find_first_of(u".:"));
  while (!stem.empty() && stem.back() == u' ') stem.remove_suffix(1);
  static constexpr std::array<std::u16string_view, 6> kNames = {u"con", u"prn",    u"aux",
                                                                u"nul", u"conin$", u"conout$"};
  for (const auto name : kNames) {
    if (stem == name) return true;
  }
  return stem.size() == 4 && (stem.starts_with(u"com") || stem.starts_with(u"lpt")) && IsDeviceDigit(stem[3]);
}

}  // namespace

bool HasDotDotForm(std::u16string_view text) {
  return AnyComponent(text, IsDotDotForm);
}

size_t LeadingSeparators(std::u16string_view text) {
  size_t n = 0;
  while (n < text.size() && IsSeparator(text[n])) ++n;
  return n;
}

bool HasDeviceComponent(std::u16string_view lowerText) {
  return AnyComponent(lowerText, IsDeviceName);
}

}  // namespace broker
