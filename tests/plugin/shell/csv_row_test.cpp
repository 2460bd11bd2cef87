/*
 * Tests the CSV writing byte for byte. CsvField wraps a field in double quotes only when it holds
 * a comma, a double quote, a line feed or a carriage return, and it doubles any quote inside. The
 * header and row writers join the fields with commas and end each line with CR LF.
 */
#include "plugin/shell/csv_row.h"

#include <gtest/gtest.h>

#include "contract/csv.h"

#include <sstream>

namespace plugin {
namespace {

using contract::CsvField;

TEST(CsvFieldTest, QuotesOnlyFieldsThatNeedIt) {
  struct Case {
    std::string field;
    std::string written;
  };
  // Spaces, semicolons, apostrophes and tabs need no quoting. A lone quote becomes four
  // characters: the opening quote, the doubled quote and the closing quote.
  for (const Case& c : {
           Case{"C:\\docs\\x.pdf", "C:\\docs\\x.pdf"},
           Case{"", ""},
           Case{"PDF/A-2b", "PDF/A-2b"},
           Case{"a b;c'd\t", "a b;c'd\t"},
           Case{"C:\\a,b\\x.pdf", "\"C:\\a,b\\x.pdf\""},
           Case{"say \"hi\".pdf", "\"say \"\"hi\"\".pdf\""},
           Case{"\"", "\"\"\"\""},
           Case{"two\nlines", "\"two\nlines\""},
           Case{"car\rriage", "\"car\rriage\""},
       }) {
    EXPECT_EQ(CsvField(c.field), c.written) << c.field;
  }
}

TEST(CsvRowTest, HeaderAndRowsAreExactBytes) {
  std::ostringstream out;
  WriteCsvHeader(out);
  // The tagged flag is written as Yes or No. Only the second path holds a comma, so only it is
  // quoted.
  WriteCsvRow(out, "/data/x.pdf", true, "PDF/UA-1", "PDF/A-2b");
  WriteCsvRow(out, "/data/a,b/y.pdf", false, "No", "No");
  EXPECT_EQ(out.str(),
            "File Path,Tagged Status,PDF/UA Compliance,PDF/A Compliance\r\n"
            "/data/x.pdf,Yes,PDF/UA-1,PDF/A-2b\r\n"
            "\"/data/a,b/y.pdf\",No,No,No\r\n");
}

TEST(CsvRowTest, AResultWithACommaStaysOneField) {
  // The part is copied from the metadata as found, so it may hold anything.
  std::ostringstream out;
  WriteCsvRow(out, "x.pdf", true, "PDF/UA-1,2", "No");
  EXPECT_EQ(out.str(), "x.pdf,Yes,\"PDF/UA-1,2\",No\r\n");
}

}  // namespace
}  // namespace plugin
