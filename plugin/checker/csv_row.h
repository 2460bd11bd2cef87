// The CSV report's lines: one header, then one row per examined document.
#ifndef PLUGIN_CHECKER_CSV_ROW_H_
#define PLUGIN_CHECKER_CSV_ROW_H_

#include <ostream>
#include <string>
#include <string_view>

namespace csvreport {

// `field` as it is, or, when it holds a comma, a double quote, CR or LF,
// enclosed in double quotes with each double quote doubled (RFC 4180), so a
// path with a comma stays one field.
std::string Field(std::string_view field);

void WriteHeader(std::ostream& out);

// path, "Yes"/"No", the PDF/UA result, the PDF/A result, and the line end.
void WriteRow(std::ostream& out, std::string_view path, bool tagged, std::string_view pdfUa,
              std::string_view pdfA);

}  // namespace csvreport

#endif  // PLUGIN_CHECKER_CSV_ROW_H_
