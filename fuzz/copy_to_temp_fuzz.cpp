// CheckCopyToTemp: fields are source, destination and temporary folder.
#include <cstdint>

#include "broker/allowlist.h"
#include "broker/path_rules.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_oracle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto f = fuzzinput::Fields(data, size, 3);
  const unsigned verdict = broker::CheckCopyToTemp(f[0], f[1], f[2]);
  fuzzoracle::Require(verdict <= broker::VerdictReadOnlyHive, "verdict out of range");
  if (verdict != broker::VerdictAllow) return 0;
  const std::u16string d = fuzzoracle::RequireInside(f[1], f[2]);
  fuzzoracle::RequireNoParent(f[0]);
  fuzzoracle::Require(f[0].find(u'\0') == std::u16string::npos, "U+0000 in an allowed source");
  fuzzoracle::Require(d.ends_with(u".pdf"), "allowed destination is not a PDF name");
  fuzzoracle::Require(broker::AsciiLower(broker::NormalizePath(f[0])).ends_with(u".pdf"),
                      "allowed source is not a PDF name");
  return 0;
}
