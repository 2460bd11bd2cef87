// CheckRegistryKey: first byte picks the hive (-1 to 2) and read or write.
#include <cstdint>

#include "broker/allowlist.h"
#include "broker/path_rules.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_oracle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int32_t hive = static_cast<int32_t>(data[0] & 3) - 1;
  const bool isWrite = (data[0] & 4) != 0;
  const auto fields = fuzzinput::Fields(data + 1, size - 1, 1);
  const std::u16string& key = fields[0];
  const unsigned verdict = broker::CheckRegistryKey(hive, key, isWrite);
  fuzzoracle::Require(verdict <= broker::VerdictReadOnlyHive, "verdict out of range");
  if (verdict != broker::VerdictAllow) return 0;
  fuzzoracle::Require(hive == 0 || (hive == 1 && !isWrite), "allowed in a hive it may not touch");
  const std::u16string k = broker::AsciiLower(broker::NormalizePath(key));
  const std::u16string_view roots0[] = {u"software\\vantrel", u"vantrel"};
  const std::u16string_view roots1[] = {u"software\\vantrel", u"software\\wow6432node\\vantrel"};
  bool under = false;
  for (const auto root : hive == 0 ? roots0 : roots1) {
    under = under || k == root || (k.size() > root.size() && k.starts_with(root) && k[root.size()] == u'\\');
  }
  fuzzoracle::Require(under, "allowed key outside the subtree");
  return 0;
}
