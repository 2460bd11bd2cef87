// What the reports' end-to-end tests share: the installed program's reports
// read back, and its standard output taken as bytes.
#ifndef TESTS_HOST_REPORTS_REPORTS_CLI_SUPPORT_H_
#define TESTS_HOST_REPORTS_REPORTS_CLI_SUPPORT_H_

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "host/reports/csv_records.h"
#include "tests/host/installed_verilune.h"

namespace e2e {

// The records of a CSV text, header first.
std::vector<reports::CsvRecord> CsvRecords(const std::string& text);

// The standard output of a run exactly as written (a report may go there).
testing_support::CapturedRun RunRaw(InstalledVerilune& verilune, const std::vector<std::string>& args);

// Parses `text`; fails the test when it is not JSON.
void ParseJson(const std::string& text, rapidjson::Document* doc);

// One file as the JSON report and the CSV both tell it.
struct FileLine {
  std::string path;
  std::string tagged;  // "Yes" / "No"
  std::string pdfUa;   // "No" when null
  std::string pdfA;
  bool operator==(const FileLine&) const = default;
};

// The checked files of a JSON report, in its order, in the CSV's words.
std::vector<FileLine> CheckedFiles(const rapidjson::Document& doc);
std::vector<FileLine> CsvFiles(const std::vector<reports::CsvRecord>& records);

}  // namespace e2e

#endif  // TESTS_HOST_REPORTS_REPORTS_CLI_SUPPORT_H_
