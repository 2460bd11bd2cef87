// The three identification checks of one open document. They keep no state
// and catch nothing: a host error raised by a host operation leaves them for
// the caller's guarded region.
#ifndef PLUGIN_DOCCHECK_DOCCHECK_H_
#define PLUGIN_DOCCHECK_DOCCHECK_H_

#include <string>

#include "platform/hostapi/host_types.h"
#include "platform/xmp_property.h"

namespace doccheck {

// The catalog's MarkInfo is a dictionary whose Marked is the boolean true.
bool IsTagged(PDDoc doc);

// "PDF/UA-<part>", "PDF/UA", or "No"; only a tagged document can be PDF/UA.
std::string PdfUaStatus(PDDoc doc);

// "PDF/A-<part><level in lower case>", or "No".
std::string PdfAStatus(PDDoc doc);

// The document's XMP packet as 8-bit text; empty when it has none.
std::string XmpText(PDDoc doc);

}  // namespace doccheck

#endif  // PLUGIN_DOCCHECK_DOCCHECK_H_
