#include "tests/broker/policy_paths.h"

#include <cstdio>

namespace policytest {
namespace {

std::u16string AsciiUpper(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return out;
}

}  // namespace

std::u16string Expand(std::u16string_view pattern) {
  std::u16string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == u'%' && i + 2 < pattern.size() && pattern[i + 2] == u'%') {
      const char16_t key = pattern[i + 1];
      const std::u16string upperTemp = AsciiUpper(Paths().temp);
      const std::u16string_view value = key == u'A'   ? Paths().appData
                                        : key == u'T' ? Paths().temp
                                        : key == u'U' ? std::u16string_view(upperTemp)
                                        : key == u'C' ? Paths().c
                                        : key == u'D' ? Paths().d
                                        : key == u'B' ? std::u16string_view(u"\\")
                                                      : std::u16string_view();
      if (!value.empty()) {
        out.append(value);
        i += 2;
        continue;
      }
    }
    out.push_back(pattern[i] == u'\\' && !Paths().windows ? u'/' : pattern[i]);
  }
  return out;
}

std::string Printable(std::u16string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size() && i < 120; ++i) {
    const char16_t c = text[i];
    if (c >= 0x20 && c < 0x7F) {
      out.push_back(static_cast<char>(c));
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
      out.append(buf);
    }
  }
  if (text.size() > 120) out.append("...(" + std::to_string(text.size()) + " units)");
  return out;
}

}  // namespace policytest
