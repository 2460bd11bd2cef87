// The CSV report's lines as the plug-in writes them and hosts read them: one
// header, then one row per examined document.
#ifndef CONTRACT_CSV_H_
#define CONTRACT_CSV_H_

#include <cstddef>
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

}  // namespace contract

#endif  // CONTRACT_CSV_H_
