#include "plugin/shell/csv_row.h"

#include "contract/csv.h"

namespace plugin {

void WriteCsvHeader(std::ostream& out) {
  out << contract::kCsvHeader << contract::kCsvLineEnd;
}

void WriteCsvRow(std::ostream& out, std::string_view path, bool tagged, std::string_view pdfUa,
                 std::string_view pdfA) {
  out << contract::CsvRow(path, tagged, pdfUa, pdfA);
}

}  // namespace plugin
