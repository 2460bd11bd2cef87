// Reading the plug-in's CSV rows back, whole records only.
#include "host/reports/csv_records.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/scoped_temp_folder.h"

namespace reports {
namespace {

// Feeds the text in slices of at most `piece` bytes and drains every record that is complete after
// each slice. A record with no line end stays inside the parser and is never returned.
std::vector<CsvRecord> ParseInPieces(const std::string& text, size_t piece) {
  CsvRecordParser parser;
  std::vector<CsvRecord> records;
  for (size_t at = 0; at < text.size(); at += piece) {
    parser.Feed(std::string_view(text).substr(at, piece));
    CsvRecord record;
    while (parser.Next(&record)) records.push_back(record);
  }
  return records;
}

TEST(CsvRecordsTest, QuotedFieldsLineEndsAndRawBytes) {
  const std::string text =
      "File Path,Tagged Status,PDF/UA Compliance,PDF/A Compliance\r\n"
      "/a/plain.pdf,Yes,PDF/UA-1,No\r\n"
      "\"/a,b/comma.pdf\",No,No,PDF/A-2b\r\n"
      "\"/a/say \"\"hi\"\".pdf\",No,No,No\r\n"
      "\"/a/two\r\nlines.pdf\",Yes,No,No\r\n"
      "/a/cut.pdf,Yes";
  // Every way of cutting the bytes gives the same records.
  for (size_t piece : {1u, 2u, 3u, 7u, 1000u}) {
    // With piece 1 the quoted "\r\n" in the fifth row arrives over two Feed calls, so the parser
    // must carry its in-quotes state across feeds instead of ending the record there.
    const std::vector<CsvRecord> records = ParseInPieces(text, piece);
    // Five records, not six: the trailing "/a/cut.pdf,Yes" has no line end.
    ASSERT_EQ(records.size(), 5u) << piece;
    EXPECT_EQ(records[0].fields, (std::vector<std::string>{"File Path", "Tagged Status", "PDF/UA Compliance",
                                                           "PDF/A Compliance"}));
    EXPECT_EQ(records[1].fields, (std::vector<std::string>{"/a/plain.pdf", "Yes", "PDF/UA-1", "No"}));
    EXPECT_EQ(records[2].fields[0], "/a,b/comma.pdf");
    EXPECT_EQ(records[2].fields[3], "PDF/A-2b");
    EXPECT_EQ(records[3].fields[0], "/a/say \"hi\".pdf");
    EXPECT_EQ(records[4].fields[0], "/a/two\r\nlines.pdf");
    // raw keeps the row's bytes as read: the quotes and the closing CRLF.
    EXPECT_EQ(records[4].raw, "\"/a/two\r\nlines.pdf\",Yes,No,No\r\n");
    std::string joined;
    for (const CsvRecord& r : records) joined += r.raw;
    // The raw bytes of every record, plus the unfinished tail, give back the input byte for byte.
    EXPECT_EQ(joined + "/a/cut.pdf,Yes", text) << piece;
  }
}

TEST(CsvRecordsTest, FollowsAFileAsItGrows) {
  testing_support::ScopedTempFolder temp;
  const auto path = temp.path() / "rows.csv";
  CsvFileTail tail(path);
  std::vector<CsvRecord> records;
  // Poll reports false while the file does not exist.
  EXPECT_FALSE(tail.Poll(&records));  // not there yet
  std::ofstream out(path, std::ios::binary);
  out << "h1,h2\r\n/x/1.pdf,Y" << std::flush;
  // The header is whole, but "/x/1.pdf,Y" is not, so only one record is added.
  EXPECT_TRUE(tail.Poll(&records));
  ASSERT_EQ(records.size(), 1u);
  out << "es,No,No\r\n" << std::flush;
  // Poll appends to the vector, which is why it now holds two records.
  EXPECT_TRUE(tail.Poll(&records));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].fields, (std::vector<std::string>{"/x/1.pdf", "Yes", "No", "No"}));
  // No bytes are held back once the last byte read ends a record.
  EXPECT_EQ(tail.PendingBytes(), 0u);
}

}  // namespace
}  // namespace reports
