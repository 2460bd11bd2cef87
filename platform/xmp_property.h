// Finding identification properties in an XMP packet by their literal
// qualified names, without parsing XML. Byte-wise and case-sensitive.
#ifndef PLATFORM_XMP_PROPERTY_H_
#define PLATFORM_XMP_PROPERTY_H_

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The value of property `name` in `xmp` (element or attribute form), trimmed
// of whitespace; empty when not found.
std::string FindXmpProperty(std::string_view xmp, std::string_view name);

// Whether `name` is present in any recognised form, even with an empty value.
bool HasXmpProperty(std::string_view xmp, std::string_view name);

// The PDF/UA the text declares, as the plug-in answers for a tagged file:
// "PDF/UA-<part>" for a pdfuaid:part with a value, else "PDF/UA" for any
// pdfuaid:rev, pdfuaid:amd or pdfuaid:corr; none otherwise. The host reads an
// untagged file's declaration by the same rule.
std::optional<std::string> DeclaredPdfUa(std::string_view xmp);

}  // namespace platform

#endif  // PLATFORM_XMP_PROPERTY_H_
