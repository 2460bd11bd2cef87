// Finding identification properties in an XMP packet by their literal
// qualified names, without parsing XML. Byte-wise and case-sensitive.
#ifndef PLUGIN_DOCCHECK_XMP_PROPERTY_H_
#define PLUGIN_DOCCHECK_XMP_PROPERTY_H_

#include <string>
#include <string_view>

namespace doccheck {

// The value of property `name` in `xmp` (element or attribute form), trimmed
// of whitespace; empty when not found.
std::string FindXmpProperty(std::string_view xmp, std::string_view name);

// Whether `name` is present in any recognised form, even with an empty value.
bool HasXmpProperty(std::string_view xmp, std::string_view name);

}  // namespace doccheck

#endif  // PLUGIN_DOCCHECK_XMP_PROPERTY_H_
