#include "plugin/shell/csv_row.h"

#include "contract/csv.h"
#include "plugin/shell/run_text.h"

namespace plugin {

void WriteCsvHeader(std::ostream& out) {
  out << contract::kCsvHeader << contract::kCsvLineEnd;
}

void WriteCsvRow(std::ostream& out, std::string_view path, bool tagged, std::string_view pdfUa,
                 std::string_view pdfA) {
  using contract::CsvField;
  out << CsvField(path) << ',' << YesNo(tagged) << ',' << CsvField(pdfUa) << ',' << CsvField(pdfA)
      << contract::kCsvLineEnd;
}

}  // namespace plugin
