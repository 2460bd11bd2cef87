// The CSV report's lines as the plug-in writes them and hosts read them: one
// header, then one row per examined document.
#ifndef CONTRACT_CSV_H_
#define CONTRACT_CSV_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace contract {

inline constexpr std::string_view kCsvHeader = "File Path,Tagged Status,PDF/UA Compliance,PDF/A Compliance";

// Every line ends so, whatever the platform's text mode would write.
inline constexpr std::string_view kCsvLineEnd = "\r\n";

// A row's fields, in order.
enum CsvColumn : size_t { kCsvPath, kCsvTagged, kCsvPdfUa, kCsvPdfA, kCsvColumns };

// The tagged column's values.
inline constexpr char kYes[] = "Yes";
inline constexpr char kNo[] = "No";

// The one PDF/UA or PDF/A result meaning "not identified"; any other names
// the part and conformance found.
inline constexpr std::string_view kNotIdentified = kNo;

// `field` as it is, or, when it holds a comma, a double quote, CR or LF,
// enclosed in double quotes with each double quote doubled (RFC 4180), so a
// path with a comma stays one field.
inline std::string CsvField(std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(field);
  std::string quoted = "\"";
  for (char c : field) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

// One row: path, "Yes"/"No", the PDF/UA result, the PDF/A result, the line end.
inline std::string CsvRow(std::string_view path, bool tagged, std::string_view pdfUa, std::string_view pdfA) {
  std::string row = CsvField(path);
  row.append(",").append(tagged ? kYes : kNo);
  row.append(",").append(CsvField(pdfUa)).append(",").append(CsvField(pdfA));
  row.append(kCsvLineEnd);
  return row;
}

}  // namespace contract

#endif  // CONTRACT_CSV_H_
