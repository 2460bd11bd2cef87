/*
 * Helpers for the reports' end-to-end tests: read CSV text back as records, run the installed
 * program keeping its raw standard output, and parse JSON as an object. The JSON report's files
 * and the CSV's rows are both turned into FileLine values, so a test can compare the two reports
 * with ==.
 */
#include "tests/host/reports/reports_cli_support.h"

#include <gtest/gtest.h>

namespace e2e {

std::vector<reports::CsvRecord> CsvRecords(const std::string& text) {
  reports::CsvRecordParser parser;
  parser.Feed(text);
  std::vector<reports::CsvRecord> records;
  reports::CsvRecord record;
  while (parser.Next(&record)) records.push_back(record);
  // The parser holds the bytes of an unfinished last record, so a nonzero count means the text did
  // not end with a line end.
  EXPECT_EQ(parser.PendingBytes(), 0u) << "a record without its line end";
  return records;
}

testing_support::CapturedRun RunRaw(InstalledVerilune& verilune, const std::vector<std::string>& args) {
  const fs::path captures = verilune.scratch() / "raw-captures";
  fs::create_directories(captures);
  return testing_support::RunCaptured(InstalledProgram(), args, captures);
}

void ParseJson(const std::string& text, rapidjson::Document* doc) {
  doc->Parse(text.c_str(), text.size());
  ASSERT_FALSE(doc->HasParseError()) << "offset " << doc->GetErrorOffset() << " of: " << text.substr(0, 2000);
  ASSERT_TRUE(doc->IsObject());
}

std::vector<FileLine> CheckedFiles(const rapidjson::Document& doc) {
  std::vector<FileLine> lines;
  for (const auto& f : doc["files"].GetArray()) {
    // Entries without a "tagged" member are left out.
    if (!f.HasMember("tagged")) continue;
    auto text = [](const rapidjson::Value& v) {
      // A null pdf_ua or pdf_a becomes "No", as the CSV writes it; "PDF/UA-1" stays as it is.
      return v.IsNull() ? std::string("No") : std::string(v.GetString());
    };
    lines.push_back(
        {f["path"].GetString(), f["tagged"].GetBool() ? "Yes" : "No", text(f["pdf_ua"]), text(f["pdf_a"])});
  }
  return lines;
}

std::vector<FileLine> CsvFiles(const std::vector<reports::CsvRecord>& records) {
  std::vector<FileLine> lines;
  // Starting at 1 skips the header record.
  for (size_t i = 1; i < records.size(); ++i) {
    const auto& f = records[i].fields;
    EXPECT_EQ(f.size(), 4u) << records[i].raw;
    // A record of another width fails the test but is dropped, so the comparison still runs.
    if (f.size() == 4) lines.push_back({f[0], f[1], f[2], f[3]});
  }
  return lines;
}

}  // namespace e2e
