/*
 * Reads identification facts from an open host document: tagging from the catalog's MarkInfo, and
 * the PDF/UA and PDF/A claims from its XMP packet. PdfUaStatus needs the document to be tagged and
 * to carry an XMP claim, while PdfAStatus looks only at the XMP.
 */
#include "plugin/doccheck/doccheck.h"

#include "contract/csv.h"
#include "platform/hostapi/host_calls.h"

namespace doccheck {
namespace {

char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool IsTagged(PDDoc doc) {
  const CosObj root = CosDocGetRoot(PDDocGetCosDoc(doc));
  const CosObj markInfo = CosDictGet(root, ASAtomFromString("MarkInfo"));
  // A missing MarkInfo, or one of another type, counts as untagged, as does a Marked that is not a
  // boolean.
  if (CosObjGetType(markInfo) != CosDict) return false;
  const CosObj marked = CosDictGet(markInfo, ASAtomFromString("Marked"));
  if (CosObjGetType(marked) != CosBoolean) return false;
  return CosBooleanValue(marked) != 0;
}

std::string XmpText(PDDoc doc) {
  const ASText text = PDDocGetXAPMetadata(doc);
  if (text == nullptr) return {};
  std::string result;
  try {
    const char* chars = ASTextGetEncodedText(text, kASTextEightBit);
    if (chars != nullptr) result = chars;
  } catch (const hostapi::HostError&) {
    // The text object is ours to destroy however the accessor ended.
    ASTextDestroy(text);
    // Rethrown once the text is destroyed, so the caller's guarded region still receives the host
    // error.
    throw;
  }
  ASTextDestroy(text);
  return result;
}

std::string PdfUaStatus(PDDoc doc) {
  // Tagging is checked first, so the XMP of an untagged document is never read.
  if (!IsTagged(doc)) return std::string(contract::kNotIdentified);
  return platform::DeclaredPdfUa(XmpText(doc)).value_or(std::string(contract::kNotIdentified));
}

std::string PdfAStatus(PDDoc doc) {
  const std::string xmp = XmpText(doc);
  const std::string part = platform::FindXmpProperty(xmp, "pdfaid:part");
  if (part.empty()) return std::string(contract::kNotIdentified);
  // Conformance is optional: part 2 with level B gives "PDF/A-2b", and part 2 alone gives
  // "PDF/A-2".
  std::string level = platform::FindXmpProperty(xmp, "pdfaid:conformance");
  for (char& c : level) c = LowerAscii(c);
  return "PDF/A-" + part + level;
}

}  // namespace doccheck
