/*
 * Writes the CSV report. The header and every row end with the contract's line end, and the three
 * free-text fields of a row go through Field.
 */
#include "plugin/checker/csv_row.h"

#include "contract/csv.h"
#include "plugin/checker/run_text.h"

namespace csvreport {

std::string Field(std::string_view field) {
  // A field without a special character is copied as it is, so report.pdf stays unquoted.
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(field);
  std::string quoted = "\"";
  for (char c : field) {
    // Each quote is doubled, so a"b becomes "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

void WriteHeader(std::ostream& out) {
  out << contract::kCsvHeader << contract::kCsvLineEnd;
}

void WriteRow(std::ostream& out, std::string_view path, bool tagged, std::string_view pdfUa,
              std::string_view pdfA) {
  out << Field(path) << ',' << runtext::YesNo(tagged) << ',' << Field(pdfUa) << ',' << Field(pdfA)
      << contract::kCsvLineEnd;
}

}  // namespace csvreport
