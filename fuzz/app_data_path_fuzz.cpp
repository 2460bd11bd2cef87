// CheckAppDataPath: fields are path and application-data folder.
#include <cstdint>

#include "broker/allowlist.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_oracle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto fields = fuzzinput::Fields(data, size, 2);
  const unsigned verdict = broker::CheckAppDataPath(fields[0], fields[1]);
  fuzzoracle::Require(verdict <= broker::VerdictReadOnlyHive, "verdict out of range");
  if (verdict != broker::VerdictAllow) return 0;
  const std::u16string path = fuzzoracle::RequireInside(fields[0], fields[1]);
  const std::u16string folder = broker::AsciiLower(broker::NormalizePath(fields[1]));
  const std::u16string_view below = std::u16string_view(path).substr(folder.size() + 1);
  const std::u16string_view top = below.substr(0, below.find(u'\\'));
  bool named = top == u"vantrel";
  if (top.size() == 15 && top.starts_with(u"vantrel")) {
    named = true;
    for (const char16_t c : top.substr(7)) {
      named = named && ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'));
    }
  }
  fuzzoracle::Require(named, "allowed outside the Vantrel folders");
  return 0;
}
