#include "plugin/shell/csv_row.h"

#include "contract/csv.h"
#include "plugin/shell/run_text.h"

namespace plugin {

std::string CsvField(std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(field);
  std::string quoted = "\"";
  for (char c : field) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

void WriteCsvHeader(std::ostream& out) {
  out << contract::kCsvHeader << contract::kCsvLineEnd;
}

void WriteCsvRow(std::ostream& out, std::string_view path, bool tagged, std::string_view pdfUa,
                 std::string_view pdfA) {
  out << CsvField(path) << ',' << YesNo(tagged) << ',' << CsvField(pdfUa) << ',' << CsvField(pdfA)
      << contract::kCsvLineEnd;
}

}  // namespace plugin
