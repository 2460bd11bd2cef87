// CheckShellTarget: the whole input is the target.
#include <cstdint>

#include "broker/allowlist.h"
#include "broker/path_rules.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_oracle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto fields = fuzzinput::Fields(data, size, 1);
  const std::u16string& target = fields[0];
  const unsigned verdict = broker::CheckShellTarget(target);
  fuzzoracle::Require(verdict <= broker::VerdictReadOnlyHive, "verdict out of range");
  if (verdict != broker::VerdictAllow) return 0;
  fuzzoracle::Require(target.find(u'\0') == std::u16string::npos, "allowed target holds U+0000");
  const std::u16string t = broker::AsciiLower(target);
  if (t.starts_with(u"http://") || t.starts_with(u"https://")) return 0;
  fuzzoracle::Require(t.find(u'"') == std::u16string::npos && t[0] != u'/' && t[0] != u'-',
                      "allowed target could carry arguments");
  const auto isSeparator = [](char16_t c) { return c == u'\\' || c == u'/'; };
  fuzzoracle::Require(!(t.size() >= 2 && isSeparator(t[0]) && isSeparator(t[1])),
                      "allowed target names a share or device");
  const std::u16string_view ext = std::u16string_view(t).substr(t.rfind(u'.'));
  bool known = false;
  for (const char16_t* e : {u".html", u".htm", u".txt", u".csv", u".pdf", u".xml"}) known = known || ext == e;
  fuzzoracle::Require(known, "allowed target of another type");
  return 0;
}
