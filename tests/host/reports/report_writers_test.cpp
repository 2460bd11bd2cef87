// The JSON report and the HTML page's data, read back with RapidJSON.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "host/reports/csv_report.h"
#include "host/reports/html_report.h"
#include "host/reports/json_report.h"
#include "host/reports/text_forms.h"

namespace reports {
namespace {

// A record for a file that opened and was checked, with no reason set.
FileRecord Checked(std::string path, bool tagged, std::optional<std::string> ua,
                   std::optional<std::string> a) {
  FileRecord r;
  r.path = std::move(path);
  r.opened = r.checked = true;
  r.tagged = tagged;
  r.pdfUa = std::move(ua);
  r.pdfA = std::move(a);
  return r;
}

// Sets neither checked nor any result. The JSON test reads such a record through its unchecked
// branch, expecting a reason and no tagged member.
FileRecord Failed(std::string path, bool opened, std::string reason) {
  FileRecord r;
  r.path = std::move(path);
  r.opened = opened;
  r.reason = std::move(reason);
  return r;
}

// Expected totals: tagged 2 (rows 0 and 4), PDF/UA 2 (rows 0 and 4), PDF/A 2 (rows 0 and 3),
// failed 2 (rows 2 and 5). Row 3's 0xE9 byte is not valid UTF-8.
std::vector<FileRecord> SomeFiles() {
  return {
      Checked("/d/tagged.pdf", true, "PDF/UA-1", "PDF/A-2a"),
      Checked("/d/sub/plain.pdf", false, std::nullopt, std::nullopt),
      Failed("/d/sub/broken.pdf", false, "not a PDF, or damaged beyond repair"),
      // Latin-1 bytes in a name, and markup that must stay data in a page.
      Checked("/d/caf\xE9.pdf", false, std::nullopt, "PDF/A-1b"),
      Checked("/d/</script><b>x.pdf", true, "PDF/UA-2", std::nullopt),
      Failed("/d/odd.pdf", true, "it opened, but checking it raised a host error"),
  };
}

// The second source holds the same non-UTF-8 byte, so the JSON test expects it as path_base64.
RunDescription SomeRun() {
  RunDescription run;
  run.tool = "verilune";
  run.version = "9.8.7";
  run.sources = {{SourceKind::kFolder, "/d"}, {SourceKind::kFile, "/e/caf\xE9.pdf"}};
  run.recursive = true;
  run.started = "2026-12-14T11:37:41+01:00";
  return run;
}

// Runs a writer through Begin, one Add per file and Finish. The caller's summary receives each
// file before the writer does. Extra passes constructor arguments that only some writers take,
// such as the HTML writer's "/".
template <typename Writer, typename... Extra>
std::string WriteEnded(const std::vector<FileRecord>& files, ReportSummary* summary, const RunEnd& end,
                       Extra... extra) {
  std::string text;
  Writer writer(ReportOutput::ToString(&text), extra...);
  writer.Begin(SomeRun());
  for (const FileRecord& f : files) {
    summary->Add(f);
    // No raw CSV row goes with the record.
    writer.Add(f, nullptr);
  }
  EXPECT_TRUE(writer.Finish(*summary, end));
  return text;
}

template <typename Writer, typename... Extra>
std::string Write(const std::vector<FileRecord>& files, ReportSummary* summary, Extra... extra) {
  // A default RunEnd is a complete run; the tests expect its duration to be zero.
  return WriteEnded<Writer>(files, summary, RunEnd{}, extra...);
}

// 125400 ms is 125.4 s, shown as 125.4 in JSON and as "2 min 05 s" in the page.
RunEnd Interrupted(int64_t seen, int64_t total) {
  RunEnd end;
  end.complete = false;
  end.filesSeen = seen;
  end.filesTotal = total;
  end.duration = std::chrono::milliseconds(125400);
  return end;
}

// Adds 6 bits per character and emits a byte whenever 8 are pending, stopping at '='. For "QQ==":
// two 16s give 12 bits and count 12; one byte is emitted at count 4, 0b01000001, which is 'A'.
std::string FromBase64(std::string_view text) {
  static const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    if (c == '=') break;
    // Bits shifted past 32 are lost without harm, since at most the low 14 bits are ever read.
    bits = bits << 6 | static_cast<uint32_t>(kAlphabet.find(c));
    count += 6;
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return out;
}

TEST(JsonReportTest, ReadsBackAsWritten) {
  ReportSummary summary;
  const std::string text = Write<JsonReportWriter>(SomeFiles(), &summary);
  rapidjson::Document doc;
  doc.Parse(text.c_str(), text.size());
  ASSERT_FALSE(doc.HasParseError()) << text;
  EXPECT_STREQ(doc["tool"].GetString(), "verilune");
  EXPECT_STREQ(doc["version"].GetString(), "9.8.7");
  EXPECT_STREQ(doc["path_rule"].GetString(), kPathRule);
  ASSERT_EQ(doc["sources"].Size(), 2u);
  EXPECT_STREQ(doc["sources"][0]["kind"].GetString(), "folder");
  // The second source's 0xE9 byte forces the base64 form, which decodes back to the exact bytes.
  EXPECT_EQ(FromBase64(doc["sources"][1]["path_base64"].GetString()), "/e/caf\xE9.pdf");
  EXPECT_TRUE(doc["options"]["recursive"].GetBool());
  EXPECT_FALSE(doc["options"]["protected_mode"].GetBool());

  const std::vector<FileRecord> files = SomeFiles();
  const auto& rows = doc["files"];
  ASSERT_EQ(rows.Size(), files.size());
  // Rows come in the order the files were added.
  for (rapidjson::SizeType i = 0; i < rows.Size(); ++i) {
    const auto& row = rows[i];
    const FileRecord& f = files[i];
    // The rule: path_base64, when present, holds the exact bytes.
    const std::string path =
        row.HasMember("path_base64") ? FromBase64(row["path_base64"].GetString()) : row["path"].GetString();
    EXPECT_EQ(path, f.path);
    // path_base64 is present exactly when the path is not valid UTF-8.
    EXPECT_EQ(row.HasMember("path_base64"), !IsValidUtf8(f.path));
    EXPECT_EQ(row["opened"].GetBool(), f.opened);
    if (f.checked) {
      EXPECT_FALSE(row.HasMember("reason"));
      EXPECT_EQ(row["tagged"].GetBool(), f.tagged);
      EXPECT_EQ(row["pdf_ua"].IsNull(), !f.pdfUa);
      EXPECT_EQ(row["pdf_a"].IsNull(), !f.pdfA);
      if (f.pdfUa) {
        EXPECT_EQ(row["pdf_ua"].GetString(), *f.pdfUa);
      }
      if (f.pdfA) {
        EXPECT_EQ(row["pdf_a"].GetString(), *f.pdfA);
      }
    } else {
      EXPECT_FALSE(row.HasMember("tagged"));
      EXPECT_EQ(row["reason"].GetString(), f.reason);
    }
  }
  // The readable path puts EF BF BD, the UTF-8 replacement character, in place of the 0xE9 byte.
  EXPECT_STREQ(rows[3]["path"].GetString(), "/d/caf\xEF\xBF\xBD.pdf");
  const auto& s = doc["summary"];
  EXPECT_EQ(s["files_processed"].GetInt64(), 6);
  EXPECT_EQ(s["tagged"].GetInt64(), 2);
  EXPECT_EQ(s["pdf_ua"].GetInt64(), 2);
  EXPECT_EQ(s["pdf_a"].GetInt64(), 2);
  EXPECT_EQ(s["failed"].GetInt64(), 2);
  EXPECT_STREQ(doc["started"].GetString(), "2026-12-14T11:37:41+01:00");
  EXPECT_TRUE(doc["complete"].GetBool());
  // A complete run leaves out the progress counts.
  EXPECT_FALSE(doc.HasMember("files_seen"));
  EXPECT_FALSE(doc.HasMember("files_total"));
  EXPECT_EQ(doc["duration_seconds"].GetDouble(), 0.0);
}

TEST(JsonReportTest, AnInterruptedRunSaysSo) {
  ReportSummary summary;
  const std::string text = WriteEnded<JsonReportWriter>(SomeFiles(), &summary, Interrupted(1094, 5000));
  rapidjson::Document doc;
  doc.Parse(text.c_str(), text.size());
  ASSERT_FALSE(doc.HasParseError()) << text;
  EXPECT_FALSE(doc["complete"].GetBool());
  EXPECT_EQ(doc["files_seen"].GetInt64(), 1094);
  EXPECT_EQ(doc["files_total"].GetInt64(), 5000);
  // 125400 ms from Interrupted, read as seconds.
  EXPECT_EQ(doc["duration_seconds"].GetDouble(), 125.4);
}

TEST(JsonReportTest, NoFilesIsStillADocument) {
  ReportSummary summary;
  // An empty file list still yields a parseable document with an empty array and zero counts.
  const std::string text = Write<JsonReportWriter>({}, &summary);
  rapidjson::Document doc;
  doc.Parse(text.c_str(), text.size());
  ASSERT_FALSE(doc.HasParseError()) << text;
  EXPECT_EQ(doc["files"].Size(), 0u);
  EXPECT_EQ(doc["summary"]["files_processed"].GetInt64(), 0);
}

// The text of the page's script element `id`.
std::string ScriptData(const std::string& page, const std::string& id) {
  // The opening tag must match byte for byte, attributes in this order.
  const std::string open = "<script type=\"application/json\" id=\"" + id + "\">";
  const size_t begin = page.find(open);
  if (begin == std::string::npos) return {};
  // The data ends at the first "</script>" after the tag, so any such sequence inside a path would
  // cut the data short.
  const size_t end = page.find("</script>", begin);
  return page.substr(begin + open.size(), end - begin - open.size());
}

TEST(HtmlReportTest, DataStaysDataAndMatchesTheFiles) {
  ReportSummary summary;
  const std::string page = Write<HtmlReportWriter>(SomeFiles(), &summary, std::string_view("/"));
  // A path with markup ends neither the data nor starts an element.
  EXPECT_EQ(page.find("</script><b>"), std::string::npos);
  EXPECT_EQ(page.find("<b>x.pdf"), std::string::npos);
  const std::string data = ScriptData(page, "verilune-files");
  // No raw '<' is left in the data. The markup path still parses back to its original bytes, as
  // checked below.
  EXPECT_EQ(data.find('<'), std::string::npos);
  rapidjson::Document files;
  files.Parse(data.c_str(), data.size());
  ASSERT_FALSE(files.HasParseError()) << data;
  ASSERT_EQ(files.Size(), 6u);
  EXPECT_STREQ(files[4][0].GetString(), "/d/</script><b>x.pdf");
  // Column 1 holds 1 for tagged, 0 for untagged and -1 for a file that was not checked; column 2
  // holds the PDF/UA part or null; column 4 holds the reason.
  EXPECT_EQ(files[0][1].GetInt(), 1);
  EXPECT_EQ(files[1][1].GetInt(), 0);
  EXPECT_EQ(files[2][1].GetInt(), -1);
  EXPECT_STREQ(files[2][4].GetString(), "not a PDF, or damaged beyond repair");
  EXPECT_STREQ(files[0][2].GetString(), "PDF/UA-1");
  EXPECT_TRUE(files[1][2].IsNull());

  const std::string folderData = ScriptData(page, "verilune-folders");
  rapidjson::Document folders;
  folders.Parse(folderData.c_str(), folderData.size());
  ASSERT_FALSE(folders.HasParseError()) << folderData;
  // The slash inside "</script>" makes "/d/<" the folder of the markup path, so three folders
  // exist: /d holds tagged, café and odd; /d/< holds the markup file; /d/sub holds plain and
  // broken.
  ASSERT_EQ(folders.Size(), 3u);
  // [folder, files, tagged, PDF/UA, PDF/A, failed], by folder.
  const std::vector<std::vector<int>> counts = {{3, 1, 1, 2, 1}, {1, 1, 1, 0, 0}, {2, 0, 0, 0, 1}};
  const char* names[] = {"/d", "/d/<", "/d/sub"};
  for (rapidjson::SizeType i = 0; i < folders.Size(); ++i) {
    EXPECT_STREQ(folders[i][0].GetString(), names[i]);
    for (rapidjson::SizeType k = 0; k < 5; ++k) EXPECT_EQ(folders[i][k + 1].GetInt(), counts[i][k]) << i << k;
  }

  // Nothing is fetched: no address the browser would load.
  for (const char* fetch : {"src=", "href=\"http", "url(", "@import", "<link"})
    EXPECT_EQ(page.find(fetch), std::string::npos) << fetch;
  // The processed-count card shows all 6 files.
  EXPECT_NE(page.find("<span class=\"n\">6</span>"), std::string::npos);
  // The source's Latin-1 byte is shown, not passed on as it is.
  EXPECT_NE(page.find("/e/caf\xEF\xBF\xBD.pdf"), std::string::npos);
}

// kMaxChartValues + 5 distinct PDF/UA parts. From the second expectation, 29 files exist, so 5
// parts fold into "Other parts" with width 5/29 = 17.2%. PDF/A-2b, in all 29 files, gets 100.0%.
TEST(HtmlReportTest, ChartsBoundTheirValues) {
  std::vector<FileRecord> files;
  for (size_t i = 0; i < kMaxChartValues + 5; ++i)
    files.push_back(
        Checked("/d/" + std::to_string(i) + ".pdf", true, "PDF/UA-" + std::to_string(i), "PDF/A-2b"));
  ReportSummary summary;
  const std::string page = Write<HtmlReportWriter>(files, &summary, std::string_view("/"));
  EXPECT_NE(page.find(">Other parts</th><td class=\"bar\"><span style=\"width:17.2%\"></span></td><td "
                      "class=\"num\">5</td>"),
            std::string::npos);
  EXPECT_NE(page.find(">PDF/A-2b</th><td class=\"bar\"><span style=\"width:100.0%\"></span></td><td "
                      "class=\"num\">29</td>"),
            std::string::npos);
}

TEST(HtmlReportTest, AnInterruptedRunShowsABannerAboveTheCounts) {
  ReportSummary summary;
  const std::string page =
      WriteEnded<HtmlReportWriter>(SomeFiles(), &summary, Interrupted(1094, 5000), std::string_view("/"));
  const size_t banner = page.find(
      "<p class=\"banner\" id=\"interrupted\" role=\"alert\">Interrupted after 1,094 of 5,000 files</p>");
  // The banner uses thousands separators, and must come before the count cards.
  ASSERT_NE(banner, std::string::npos);
  EXPECT_LT(banner, page.find("id=\"count-processed\""));
  EXPECT_NE(
      page.find("Started <time id=\"run-started\" datetime=\"2026-12-14T11:37:41+01:00\">"
                "2026-12-14T11:37:41+01:00</time> \xC2\xB7 took <span id=\"run-duration\">2 min 05 s</span>"),
      std::string::npos);

  ReportSummary whole;
  const std::string complete = Write<HtmlReportWriter>(SomeFiles(), &whole, std::string_view("/"));
  EXPECT_EQ(complete.find("Interrupted"), std::string::npos);
  // A default RunEnd has zero duration, shown as "0.0 s".
  EXPECT_NE(complete.find("<span id=\"run-duration\">0.0 s</span>"), std::string::npos);
}

// The share a card and a bar show, by what they count.
std::string CardShare(const std::string& page, const std::string& id) {
  // Finds the card by id, then the first share span after it. A missing card or span gives
  // "(none)".
  const size_t card = page.find("id=\"" + id + "\"");
  const size_t begin = page.find("<span class=\"share\">", card);
  if (card == std::string::npos || begin == std::string::npos) return "(none)";
  const size_t from = begin + std::string("<span class=\"share\">").size();
  return page.substr(from, page.find("</span>", from) - from);
}

TEST(HtmlReportTest, DeclarationsAreSharesOfTheFilesThatOpened) {
  // 2,000 files: one declares PDF/UA, a thousand failed.
  std::vector<FileRecord> files;
  // Files 0–999 fail. Of files 1000–1999, the even ones are tagged (500), only 1000 declares
  // PDF/UA, and 1000–1499 declare PDF/A-2b (500). Tagged and failed are shares of all 2000 files:
  // 25.0% and 50.0%. PDF/UA (1/1000, 0.1%) and PDF/A (500/1000, 50.0%) are shares of the files
  // that opened.
  for (int i = 0; i < 2000; ++i) {
    if (i < 1000) {
      files.push_back(Failed("/d/f" + std::to_string(i) + ".pdf", false, "it needs a password"));
    } else {
      files.push_back(Checked("/d/c" + std::to_string(i) + ".pdf", i % 2 == 0,
                              i == 1000 ? "PDF/UA-1" : std::optional<std::string>(),
                              i < 1500 ? "PDF/A-2b" : std::optional<std::string>()));
    }
  }
  ReportSummary summary;
  const std::string page = Write<HtmlReportWriter>(files, &summary, std::string_view("/"));
  struct Case {
    const char* card;
    const char* share;
  };
  for (const Case& c : {Case{"count-tagged", "25.0%"}, Case{"count-pdfua", "0.1% of files that opened"},
                        Case{"count-pdfa", "50.0% of files that opened"}, Case{"count-failed", "50.0%"}})
    EXPECT_EQ(CardShare(page, c.card), c.share) << c.card;
  EXPECT_NE(page.find("PDF/UA part declared, of files that opened</figcaption>"), std::string::npos);
  EXPECT_NE(page.find(">PDF/A-2b</th><td class=\"bar\"><span style=\"width:50.0%\"></span></td><td "
                      "class=\"num\">500</td>"),
            std::string::npos);

  // One in 2,000 opened files is under a tenth of a percent, and not none.
  files.push_back(Checked("/d/last.pdf", true, std::nullopt, std::nullopt));
  // With 1001 more opened files, 1 of 2001 is about 0.05%. That rounds to 0.0, yet is shown as
  // "<0.1%", escaped as &lt;, with a 0.0% bar.
  for (int i = 0; i < 1000; ++i)
    files.push_back(Checked("/d/more" + std::to_string(i) + ".pdf", false, std::nullopt, std::nullopt));
  ReportSummary more;
  const std::string small = Write<HtmlReportWriter>(files, &more, std::string_view("/"));
  EXPECT_EQ(CardShare(small, "count-pdfua"), "&lt;0.1% of files that opened");
  EXPECT_NE(small.find("<span style=\"width:0.0%\"></span></td><td class=\"num\">1</td><td class=\"num "
                       "share\">&lt;0.1%</td>"),
            std::string::npos);
}

// The header is written once at Begin. An Add with a row appends its raw bytes unchanged, whatever
// the record holds; an Add without one writes nothing.
TEST(CsvReportTest, OneHeaderThenTheRowsAsWritten) {
  std::string text;
  CsvReportWriter writer(ReportOutput::ToString(&text));
  writer.Begin(SomeRun());
  CsvRecord row;
  row.raw = "\"/a,b/x.pdf\",Yes,No,No\r\n";
  writer.Add(SomeFiles()[0], &row);
  writer.Add(SomeFiles()[2], nullptr);
  ReportSummary summary;
  EXPECT_TRUE(writer.Finish(summary, RunEnd{}));
  // Finish appends nothing after the rows.
  EXPECT_EQ(text, std::string(kCsvHeader) + row.raw);
}

}  // namespace
}  // namespace reports
