// The CSV report's lines: one header, then one row per examined document.
#ifndef PLUGIN_SHELL_CSV_ROW_H_
#define PLUGIN_SHELL_CSV_ROW_H_

#include <ostream>
#include <string>
#include <string_view>

namespace plugin {

void WriteCsvHeader(std::ostream& out);

// path, "Yes"/"No", the PDF/UA result, the PDF/A result, and the line end.
void WriteCsvRow(std::ostream& out, std::string_view path, bool tagged, std::string_view pdfUa,
                 std::string_view pdfA);

}  // namespace plugin

#endif  // PLUGIN_SHELL_CSV_ROW_H_
