// CheckExportFromTemp: fields are source, destination and temporary folder.
#include <cstdint>

#include "broker/allowlist.h"
#include "broker/path_rules.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_oracle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto f = fuzzinput::Fields(data, size, 3);
  const unsigned verdict = broker::CheckExportFromTemp(f[0], f[1], f[2]);
  fuzzoracle::Require(verdict <= broker::VerdictReadOnlyHive, "verdict out of range");
  if (verdict != broker::VerdictAllow) return 0;
  const std::u16string s = fuzzoracle::RequireInside(f[0], f[2]);
  fuzzoracle::RequireOrdinaryText(f[1]);
  fuzzoracle::RequireNoParent(f[1]);
  const std::u16string d = broker::AsciiLower(broker::NormalizePath(f[1]));
  for (const auto c : fuzzoracle::Split(d))
    fuzzoracle::Require(!fuzzoracle::NamesDevice(c), "destination names a device");
  const size_t dot = s.rfind(u'.');
  fuzzoracle::Require(dot != std::u16string::npos && s.find(u'\\', dot) == std::u16string::npos,
                      "allowed source without an extension");
  const std::u16string_view ext = std::u16string_view(s).substr(dot);
  bool image = false;
  for (const char16_t* e : {u".jpg", u".png", u".bmp", u".dib", u".tif", u".gif"}) image = image || ext == e;
  fuzzoracle::Require(image, "allowed source is not an image");
  fuzzoracle::Require(d.ends_with(ext), "destination of another type");
  return 0;
}
