// What a document's XMP text declares, read by the host from the same text it
// serves the plug-in, for what the plug-in's answers leave unsaid.
#ifndef HOST_TABLES_XMP_DECLARATION_H_
#define HOST_TABLES_XMP_DECLARATION_H_

#include <optional>
#include <string>
#include <string_view>

namespace host {

// The PDF/UA the text declares, as the plug-in reads it for a tagged file:
// "PDF/UA-<part>" for a pdfuaid:part with a value, else "PDF/UA" for any
// pdfuaid:rev, pdfuaid:amd or pdfuaid:corr; none otherwise. Properties are
// found by their literal names, in element or attribute form, byte-wise.
std::optional<std::string> DeclaredPdfUa(std::string_view xmp);

}  // namespace host

#endif  // HOST_TABLES_XMP_DECLARATION_H_
