// The HTML report as a person sees it: loaded in a real browser (headless
// Chromium), its counts, its sorting and filtering, its lazily drawn rows,
// with a screenshot and a printout kept as artifacts. Also the path rule for
// names that are not UTF-8, which only POSIX file systems can hold, and the
// reports of a confined run, which only the POSIX host confines.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <regex>
#include <thread>

#include "host/reports/html_report.h"
#include "host/reports/run_clock.h"
#include "tests/host/reports/reports_cli_support.h"
#include "tests/host/spawn_installed_posix.h"
#include "tests/support/child_process.h"

extern char** environ;

namespace e2e {
namespace {

constexpr char kChromium[] = "/usr/bin/chromium";

fs::path ArtifactsFolder() {
  const fs::path folder = (testing_support::ExecutableDir() / ".." / "test-artifacts").lexically_normal();
  fs::create_directories(folder);
  return folder;
}

class ReportsPosixTest : public ::testing::Test {
 protected:
  // Runs Chromium headless on `page` (with `fragment` after '#') and answers
  // its standard output; `extra` chooses what it makes.
  std::string Chromium(const fs::path& page, const std::string& fragment,
                       const std::vector<std::string>& extra) {
    const fs::path profile = verilune_.scratch() / ("chromium-profile-" + std::to_string(++runs_));
    std::vector<std::string> args = {"--headless",
                                     "--no-sandbox",
                                     "--disable-gpu",
                                     "--disable-background-networking",
                                     "--disable-component-update",
                                     "--disable-sync",
                                     "--no-first-run",
                                     "--user-data-dir=" + profile.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back("file://" + page.string() + (fragment.empty() ? "" : "#" + fragment));
    const fs::path captures = verilune_.scratch() / "chromium-captures";
    fs::create_directories(captures);
    const testing_support::CapturedRun run = testing_support::RunCaptured(kChromium, args, captures);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.out;
  }
  std::string Dom(const fs::path& page, const std::string& fragment = {}) {
    const std::string dom = Chromium(page, fragment, {"--dump-dom"});
    EXPECT_NE(dom.find("data-ready=\"yes\""), std::string::npos) << "the page's script did not finish";
    return dom;
  }

  InstalledVerilune verilune_;
  int runs_ = 0;
};

// The text of the element with `id` (no nested elements).
std::string TextOf(const std::string& dom, const std::string& id) {
  const std::regex pattern("id=\"" + id + "\"[^>]*>([^<]*)<");
  std::smatch match;
  return std::regex_search(dom, match, pattern) ? match[1].str() : "(no #" + id + ")";
}

// The headline count of card `id`.
std::string CountOf(const std::string& dom, const std::string& id) {
  const std::regex pattern("id=\"" + id + "\">.*?<span class=\"n\">([0-9]+)</span>");
  std::smatch match;
  return std::regex_search(dom, match, pattern) ? match[1].str() : "(no #" + id + ")";
}

struct DrawnRow {
  int index;
  std::string firstCell;
  std::string lastCell;
};

// The drawn rows of table `id`, in order.
std::vector<DrawnRow> RowsOf(const std::string& dom, const std::string& id) {
  const size_t begin = dom.find("id=\"" + id + "\"");
  const std::string table = dom.substr(begin, dom.find("</table>", begin) - begin);
  const std::regex row("<tr data-row=\"([0-9]+)\"[^>]*>(.*?)</tr>");
  const std::regex cell("<td[^>]*>([^<]*)</td>");
  std::vector<DrawnRow> rows;
  for (auto it = std::sregex_iterator(table.begin(), table.end(), row); it != std::sregex_iterator(); ++it) {
    const std::string cells = (*it)[2].str();
    std::vector<std::string> texts;
    for (auto c = std::sregex_iterator(cells.begin(), cells.end(), cell); c != std::sregex_iterator(); ++c)
      texts.push_back((*c)[1].str());
    rows.push_back(
        {std::stoi((*it)[1].str()), texts.empty() ? "" : texts.front(), texts.empty() ? "" : texts.back()});
  }
  return rows;
}

std::vector<std::string> FirstCells(const std::vector<DrawnRow>& rows) {
  std::vector<std::string> cells;
  for (const DrawnRow& r : rows) cells.push_back(r.firstCell);
  return cells;
}

TEST_F(ReportsPosixTest, TheSamplesPage) {
  const fs::path page = verilune_.scratch() / "samples.html";
  ASSERT_EQ(verilune_.Run({InstalledSamples().string(), "-r", "--html", page.string()}).exitCode, 1);

  std::string dom = Dom(page);
  EXPECT_EQ(CountOf(dom, "count-processed"), "12");
  EXPECT_EQ(CountOf(dom, "count-tagged"), "5");
  EXPECT_EQ(CountOf(dom, "count-pdfua"), "2");
  EXPECT_EQ(CountOf(dom, "count-pdfa"), "5");
  EXPECT_EQ(CountOf(dom, "count-failed"), "2");
  EXPECT_EQ(TextOf(dom, "files-shown"), "Showing 12 of 12 files");
  EXPECT_EQ(TextOf(dom, "folders-shown"), "Showing 5 of 5 folders");
  // When it ran, in the local time with its offset, and for how long.
  EXPECT_TRUE(std::regex_match(
      TextOf(dom, "run-started"),
      std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}[+-][0-9]{2}:[0-9]{2}")))
      << TextOf(dom, "run-started");
  EXPECT_TRUE(std::regex_match(TextOf(dom, "run-duration"), std::regex("[0-9]+\\.[0-9] s")))
      << TextOf(dom, "run-duration");
  EXPECT_EQ(dom.find("id=\"interrupted\""), std::string::npos) << "a whole run is not interrupted";
  std::vector<DrawnRow> rows = RowsOf(dom, "files-table");
  ASSERT_EQ(rows.size(), 12u);
  // Shown below the folder all files share.
  EXPECT_EQ(TextOf(dom, "files-base"), "Paths below " + InstalledSamples().string() + "/");
  std::vector<std::string> paths = FirstCells(rows);
  EXPECT_NE(std::find(paths.begin(), paths.end(), "archive/older/pdfa-1b.pdf"), paths.end());
  // The file the PDF library repaired on open is marked, and the untagged
  // one that declares PDF/UA says so; no other has a note.
  for (const DrawnRow& r : rows) {
    if (r.firstCell.starts_with("problems/damaged") || r.firstCell.starts_with("problems/password")) continue;
    const std::string note = r.firstCell == "problems/repaired-xref.pdf" ? "repaired"
                             : r.firstCell == "accessible/UNTAGGED-CLAIMS-UA.PDF"
                                 ? "PDF/UA-1 declared, not tagged"
                                 : "";
    EXPECT_EQ(r.lastCell, note) << r.firstCell;
  }
  dom = Dom(page, "filter=uanottagged");
  EXPECT_EQ(TextOf(dom, "files-shown"), "Showing 1 of 12 files");
  EXPECT_EQ(FirstCells(RowsOf(dom, "files-table")),
            std::vector<std::string>{"accessible/UNTAGGED-CLAIMS-UA.PDF"});

  // Sorting: files by path, down; folders by their share of failures, down.
  dom = Dom(page, "sort=path:desc&fsort=failed:desc");
  std::vector<std::string> sorted = paths;
  std::sort(sorted.rbegin(), sorted.rend());
  EXPECT_EQ(FirstCells(RowsOf(dom, "files-table")), sorted);
  EXPECT_NE(dom.find("data-key=\"path\" aria-sort=\"descending\""), std::string::npos);
  rows = RowsOf(dom, "folders-table");
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].firstCell, "problems");
  EXPECT_EQ(rows[0].lastCell, "2 (66.7%)");

  // The failed files, with their reasons.
  dom = Dom(page, "filter=failed&sort=path:asc");
  EXPECT_EQ(TextOf(dom, "files-shown"), "Showing 2 of 12 files");
  rows = RowsOf(dom, "files-table");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].firstCell, "problems/damaged.pdf");
  EXPECT_EQ(rows[0].lastCell, "not a PDF, or damaged beyond repair");
  EXPECT_EQ(rows[1].firstCell, "problems/password.pdf");
  EXPECT_EQ(rows[1].lastCell, "it needs a password");

  // Text filter (any case) and a kind together, sorted up.
  dom = Dom(page, "q=ARCHIVE&filter=pdfa&sort=path:asc");
  EXPECT_EQ(TextOf(dom, "files-shown"), "Showing 3 of 12 files");
  EXPECT_EQ(
      FirstCells(RowsOf(dom, "files-table")),
      (std::vector<std::string>{"archive/older/pdfa-1b.pdf", "archive/pdfa-2b.pdf", "archive/pdfa-4.pdf"}));

  // Kept for a person to look at.
  const fs::path shot = ArtifactsFolder() / "reports-samples-page.png";
  const fs::path printout = ArtifactsFolder() / "reports-samples-page.pdf";
  fs::remove(shot);
  fs::remove(printout);
  Chromium(page, {}, {"--screenshot=" + shot.string(), "--window-size=1280,1600", "--hide-scrollbars"});
  Chromium(page, {}, {"--print-to-pdf=" + printout.string(), "--no-pdf-header-footer"});
  const std::string png = ReadFile(shot);
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  EXPECT_EQ(ReadFile(printout).substr(0, 5), "%PDF-");
}

// With requirements the page counts the files that do not meet them, marks
// their rows and filters to them.
TEST_F(ReportsPosixTest, TheDoesNotMeetFilter) {
  const fs::path page = verilune_.scratch() / "require.html";
  ASSERT_EQ(verilune_
                .Run({InstalledSamples().string(), "-r", "--require", "tagged", "--require", "pdf-ua",
                      "--html", page.string()})
                .exitCode,
            1);
  std::string dom = Dom(page);
  EXPECT_EQ(CountOf(dom, "count-unmet"), "8");
  EXPECT_NE(dom.find("Required: <span class=\"required\">tagged, pdf-ua</span>"), std::string::npos);
  EXPECT_NE(dom.find("<option value=\"unmet\">Does not meet</option>"), std::string::npos);

  dom = Dom(page, "filter=unmet&sort=path:asc");
  EXPECT_EQ(TextOf(dom, "files-shown"), "Showing 8 of 12 files");
  const std::vector<DrawnRow> rows = RowsOf(dom, "files-table");
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_EQ(rows[0].firstCell, "accessible/UNTAGGED-CLAIMS-UA.PDF");
  EXPECT_EQ(rows[0].lastCell, "does not meet tagged, pdf-ua \xC2\xB7 PDF/UA-1 declared, not tagged");
  EXPECT_EQ(rows[5].firstCell, "problems/repaired-xref.pdf");
  EXPECT_EQ(rows[5].lastCell, "does not meet pdf-ua \xC2\xB7 repaired");
  EXPECT_EQ(rows[6].firstCell, "tagged.pdf");
  EXPECT_EQ(rows[6].lastCell, "does not meet pdf-ua");
  // The rows that meet both are not among them; the failed ones are not judged.
  for (const DrawnRow& r : rows) {
    EXPECT_FALSE(r.firstCell.starts_with("accessible/pdfua-1")) << r.firstCell;
    EXPECT_FALSE(r.firstCell.starts_with("problems/damaged")) << r.firstCell;
  }
  EXPECT_NE(dom.find("<tr data-row=\"" + std::to_string(rows[0].index) + "\" class=\"unmet\">"),
            std::string::npos);

  // Kept for a person to look at.
  const fs::path shot = ArtifactsFolder() / "reports-require-page.png";
  fs::remove(shot);
  Chromium(page, "filter=unmet",
           {"--screenshot=" + shot.string(), "--window-size=1280,1700", "--hide-scrollbars"});
  const std::string png = ReadFile(shot);
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
}

std::string LargeName(int i) {
  char name[64];
  std::snprintf(name, sizeof name, "/corpus/f%03d/doc%06d.pdf", i % 1000, i);
  return name;
}

bool LargeFails(int i) {
  return i % 97 == 0;
}

TEST_F(ReportsPosixTest, AHundredThousandFilesAreDrawnAFewAtATime) {
  const fs::path page = verilune_.scratch() / "large.html";
  constexpr int kFiles = 100000;
  {
    reports::HtmlReportWriter writer(
        [&] {
          std::string error;
          return reports::ReportOutput::Open(page.string(), &error);
        }(),
        "/");
    writer.Begin({"verilune", "test", {{reports::SourceKind::kFolder, "/corpus"}}, true, false, {}});
    reports::ReportSummary summary;
    for (int i = 0; i < kFiles; ++i) {
      reports::FileRecord r;
      r.path = LargeName(i);
      r.opened = true;
      r.checked = !LargeFails(i);
      r.reason = r.checked ? "" : "not a PDF, or damaged beyond repair";
      r.tagged = i % 3 == 0;
      if (i % 5 == 0) r.pdfUa = "PDF/UA-1";
      if (i % 7 == 0) r.pdfA = "PDF/A-2b";
      summary.Add(r);
      writer.Add(r, nullptr);
    }
    ASSERT_TRUE(writer.Finish(summary, reports::RunEnd{}));
  }
  std::string dom = Dom(page);
  EXPECT_EQ(CountOf(dom, "count-processed"), "100000");
  EXPECT_EQ(TextOf(dom, "files-shown"), "Showing 100000 of 100000 files");
  EXPECT_EQ(TextOf(dom, "folders-shown"), "Showing 1000 of 1000 folders");
  std::vector<DrawnRow> rows = RowsOf(dom, "files-table");
  EXPECT_GT(rows.size(), 10u);
  EXPECT_LT(rows.size(), 200u) << "only the rows in view are drawn";
  EXPECT_EQ(rows.front().index, 0);
  EXPECT_LT(RowsOf(dom, "folders-table").size(), 200u);

  // A tall window: the rows fill the whole table in view (70% of it), not
  // only the first screenful.
  constexpr int kTall = 3000;
  dom = Chromium(page, {}, {"--dump-dom", "--window-size=1280," + std::to_string(kTall)});
  rows = RowsOf(dom, "files-table");
  EXPECT_GE(static_cast<int>(rows.size()) * 26, kTall * 7 / 10) << rows.size() << " rows drawn";
  EXPECT_LT(rows.size(), 400u);

  // Scrolled to the middle: the rows there, and still only a few.
  dom = Dom(page, "scroll=50000");
  rows = RowsOf(dom, "files-table");
  EXPECT_LT(rows.size(), 200u);
  ASSERT_FALSE(rows.empty());
  EXPECT_LE(rows.front().index, 50000);
  EXPECT_GE(rows.back().index, 50000);
  for (const DrawnRow& r : rows) EXPECT_EQ("/corpus/" + r.firstCell, LargeName(r.index));

  std::vector<std::string> failed;
  for (int i = 0; i < kFiles; ++i) {
    if (LargeFails(i)) failed.push_back(LargeName(i));
  }
  std::sort(failed.rbegin(), failed.rend());
  dom = Dom(page, "filter=failed&sort=path:desc");
  EXPECT_EQ(TextOf(dom, "files-shown"), "Showing " + std::to_string(failed.size()) + " of 100000 files");
  rows = RowsOf(dom, "files-table");
  ASSERT_GT(rows.size(), 10u);
  for (size_t k = 0; k < rows.size(); ++k) EXPECT_EQ("/corpus/" + rows[k].firstCell, failed[k]);
}

// What a page shows of sources that share only the root, of declarations
// among failed files, of shares too small for tenths, and of a fragment that
// does not parse.
TEST_F(ReportsPosixTest, ThePagesSmallFaultsAreMended) {
  const fs::path page = verilune_.scratch() / "faults.html";
  {
    std::string error;
    reports::HtmlReportWriter writer(reports::ReportOutput::Open(page.string(), &error), "/");
    writer.Begin({"verilune",
                  "test",
                  {{reports::SourceKind::kFolder, "/a"}, {reports::SourceKind::kFolder, "/b"}},
                  true,
                  false,
                  "2026-12-14T11:37:41+01:00"});
    reports::ReportSummary summary;
    auto add = [&](const std::string& path, bool checked, std::optional<std::string> ua) {
      reports::FileRecord r;
      r.path = path;
      r.opened = checked;
      r.checked = checked;
      r.reason = checked ? "" : "it needs a password";
      r.pdfUa = std::move(ua);
      summary.Add(r);
      writer.Add(r, nullptr);
    };
    add("/a/x.pdf", true, "PDF/UA-1");
    add("/a/locked.pdf", false, std::nullopt);
    for (int i = 0; i < 2000; ++i)
      add("/b/c/doc" + std::to_string(i) + ".pdf", true, i == 0 ? "PDF/UA-2" : std::optional<std::string>());
    ASSERT_TRUE(writer.Finish(summary, reports::RunEnd{}));
  }
  std::string dom = Dom(page, "sort=path:asc&fsort=folder:asc");
  // Nothing but the root in common: paths stay whole.
  EXPECT_EQ(TextOf(dom, "files-base"), "");
  std::vector<DrawnRow> rows = RowsOf(dom, "files-table");
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0].firstCell, "/a/locked.pdf");
  rows = RowsOf(dom, "folders-table");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].firstCell, "/a");
  EXPECT_EQ(rows[1].firstCell, "/b/c");
  // [folder, files, tagged, PDF/UA, PDF/A, failed]: PDF/UA of the one file
  // of /a that opened; one in 2,000 in /b/c.
  EXPECT_NE(dom.find("<td class=\"num\">1 (100.0%)</td><td class=\"num\">0 (0.0%)</td><td class=\"num\">1 "
                     "(50.0%)</td>"),
            std::string::npos);
  EXPECT_NE(dom.find("<td class=\"num\">1 (&lt;0.1%)</td>"), std::string::npos);

  // What does not parse is ignored; what does still applies.
  for (const std::string fragment :
       {"q=%", "sort=__proto__:desc", "q=%E0%A4%A&filter=failed", "sort=constructor:asc",
        "fsort=__proto__&filter=__proto__", "%=x&scroll=%"}) {
    dom = Dom(page, fragment);
    EXPECT_FALSE(RowsOf(dom, "files-table").empty()) << fragment;
    EXPECT_EQ(TextOf(dom, "files-shown"), fragment.find("filter=failed") != std::string::npos
                                              ? "Showing 1 of 2002 files"
                                              : "Showing 2002 of 2002 files")
        << fragment;
  }
}

// Folders the run could not read stand above the counts, each with the
// system's reason; an untagged file declaring PDF/UA says so in the last
// column and has a filter of its own, and is not counted as PDF/UA.
TEST_F(ReportsPosixTest, UnreadFoldersAndDeclaredNotTaggedAreShown) {
  const fs::path page = verilune_.scratch() / "unread.html";
  {
    std::string error;
    reports::HtmlReportWriter writer(reports::ReportOutput::Open(page.string(), &error), "/");
    writer.Begin({"verilune",
                  "test",
                  {{reports::SourceKind::kFolder, "/docs"}},
                  true,
                  false,
                  "2026-12-14T11:37:41+01:00"});
    reports::ReportSummary summary;
    auto add = [&](const std::string& path, bool tagged, std::optional<std::string> ua,
                   std::optional<std::string> declared, bool repaired) {
      reports::FileRecord r;
      r.path = path;
      r.opened = true;
      r.checked = true;
      r.tagged = tagged;
      r.pdfUa = std::move(ua);
      r.pdfUaDeclaredNotTagged = std::move(declared);
      r.repaired = repaired;
      summary.Add(r);
      writer.Add(r, nullptr);
    };
    add("/docs/a.pdf", true, "PDF/UA-1", std::nullopt, false);
    add("/docs/b.pdf", false, std::nullopt, "PDF/UA-1", false);
    add("/docs/c.pdf", false, std::nullopt, "PDF/UA-2", true);
    add("/docs/d.pdf", false, std::nullopt, std::nullopt, false);
    reports::RunEnd end;
    end.unreadFolders = {{"/docs/locked", "Permission denied"}, {"/docs/<deep>", "File name too long"}};
    ASSERT_TRUE(writer.Finish(summary, end));
  }
  std::string dom = Dom(page);
  const size_t banner = dom.find("id=\"unread-folders\"");
  ASSERT_NE(banner, std::string::npos) << dom;
  EXPECT_LT(banner, dom.find("id=\"count-processed\"")) << "said before the counts";
  EXPECT_NE(
      dom.find("<p>2 folders could not be read; the PDF files in them were not checked:</p><ul><li><span "
               "class=\"path\">/docs/locked</span>: Permission denied</li><li><span "
               "class=\"path\">/docs/&lt;deep&gt;</span>: File name too long</li></ul>"),
      std::string::npos)
      << dom.substr(banner, 600);
  EXPECT_EQ(CountOf(dom, "count-pdfua"), "1");
  std::vector<DrawnRow> rows = RowsOf(dom, "files-table");
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].lastCell, "");
  EXPECT_EQ(rows[1].lastCell, "PDF/UA-1 declared, not tagged");
  EXPECT_EQ(rows[2].lastCell, "PDF/UA-2 declared, not tagged \xC2\xB7 repaired");
  EXPECT_EQ(rows[3].lastCell, "");

  dom = Dom(page, "filter=uanottagged");
  EXPECT_EQ(TextOf(dom, "files-shown"), "Showing 2 of 4 files");
  EXPECT_EQ(FirstCells(RowsOf(dom, "files-table")), (std::vector<std::string>{"b.pdf", "c.pdf"}));
  dom = Dom(page, "q=not%20tagged");
  EXPECT_EQ(TextOf(dom, "files-shown"), "Showing 2 of 4 files");

  const fs::path shot = ArtifactsFolder() / "reports-unread-folders-page.png";
  fs::remove(shot);
  Chromium(page, {}, {"--screenshot=" + shot.string(), "--window-size=1280,1000", "--hide-scrollbars"});
  EXPECT_EQ(ReadFile(shot).substr(1, 3), "PNG");
}

TEST_F(ReportsPosixTest, APathThatIsNotUtf8KeepsItsBytes) {
  const fs::path folder = verilune_.scratch() / "latin1";
  fs::create_directories(folder);
  const std::string name = "caf\xE9.pdf";
  fs::copy_file(InstalledSamples() / "tagged.pdf", folder / name);
  const fs::path json = verilune_.scratch() / "latin1.json";
  const testing_support::CapturedRun run = verilune_.Run({folder.string(), "--json", json.string()});
  rapidjson::Document doc;
  ParseJson(ReadFile(json), &doc);
  ASSERT_EQ(doc["files"].Size(), 1u) << run.out << run.err;
  const auto& file = doc["files"][0];
  ASSERT_TRUE(file.HasMember("path_base64"));
  EXPECT_EQ(std::string(file["path"].GetString()), folder.string() + "/caf\xEF\xBF\xBD.pdf");
  // Decoded, the bytes name the file.
  const std::string encoded = file["path_base64"].GetString();
  static const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string bytes;
  uint32_t bits = 0;
  int count = 0;
  for (char c : encoded) {
    if (c == '=') break;
    bits = bits << 6 | static_cast<uint32_t>(kAlphabet.find(c));
    count += 6;
    if (count >= 8) {
      count -= 8;
      bytes += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  EXPECT_EQ(bytes, folder.string() + "/" + name);
  EXPECT_TRUE(fs::exists(bytes));
}

TEST_F(ReportsPosixTest, AConfinedRunReportsEachFileOnce) {
  // The sandboxed plug-in retries a file it cannot open from a temporary
  // copy; the reports tell that as one file, and its rows come through the
  // private temporary folder, the one place left to write.
  const testing_support::CapturedRun run =
      RunRaw(verilune_, {"--protected-mode", InstalledSamples().string(), "-r", "--json", "-"});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  rapidjson::Document doc;
  ParseJson(run.out, &doc);
  EXPECT_TRUE(doc["options"]["protected_mode"].GetBool());
  EXPECT_EQ(doc["files"].Size(), 12u);
  EXPECT_EQ(doc["summary"]["files_processed"].GetInt(), 12);
  EXPECT_EQ(doc["summary"]["failed"].GetInt(), 2);
  for (const auto& f : doc["files"].GetArray()) {
    const std::string path = f["path"].GetString();
    EXPECT_EQ(path.find("VantrelVerilune-"), std::string::npos) << "a temporary copy reported as a file";
    if (f.HasMember("reason")) {
      // The copy's reason, in the host's words for every failed open.
      const std::string reason = f["reason"].GetString();
      EXPECT_TRUE(reason == "not a PDF, or damaged beyond repair" || reason == "it needs a password")
          << reason;
    }
  }
  EXPECT_NE(run.err.find("Files processed: 12"), std::string::npos) << run.err;
  // The plug-in's rows are gone with the run.
  for (const auto& entry : fs::recursive_directory_iterator(verilune_.scratch())) {
    EXPECT_EQ(entry.path().filename().string().rfind("verilune-rows-", 0), std::string::npos) << entry.path();
  }
}

TEST_F(ReportsPosixTest, ACsvThatIsADeviceIsNeverReadBack) {
  // The plug-in's file cannot give its rows back (reading /dev/full never
  // ends): the host's reports take them from the spool instead, and the
  // device's write failure is the host's to tell.
  const fs::path json = verilune_.scratch() / "device.json";
  const testing_support::CapturedRun run = verilune_.Run(
      {"--folder", (InstalledSamples() / "archive").string(), "--csv", "/dev/full", "--json", json.string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(
      run.err,
      "verilune: a report could not be written completely; the disk may be full or no longer reachable\n");
  rapidjson::Document doc;
  ParseJson(ReadFile(json), &doc);
  EXPECT_EQ(doc["summary"]["files_processed"].GetInt(), 2);
  EXPECT_EQ(doc["summary"]["failed"].GetInt(), 0);
}

using reports::Grouped;

long Lines(const std::string& text) {
  return static_cast<long>(std::count(text.begin(), text.end(), '\n'));
}

// An interrupted run still ends the host's reports, and the message names
// every report that holds the rows written so far.
TEST_F(ReportsPosixTest, AnInterruptEndsEveryReportAndNamesThem) {
  constexpr int kFiles = 20000;
  const fs::path folder = verilune_.scratch() / "many";
  fs::create_directories(folder);
  fs::copy_file(InstalledSamples() / "tagged.pdf", folder / "00000.pdf");
  for (int i = 1; i < kFiles; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "%05d.pdf", i);
    fs::create_hard_link(folder / "00000.pdf", folder / name);
  }
  struct Case {
    std::string name;
    bool csvOnStdout;  // the host writes the CSV too
  };
  for (const Case& c : {Case{"own", false}, Case{"host", true}}) {
    const fs::path csv = verilune_.scratch() / (c.name + ".csv");
    const fs::path json = verilune_.scratch() / (c.name + ".json");
    const fs::path html = verilune_.scratch() / (c.name + ".html");
    const fs::path err = verilune_.scratch() / "err.txt";
    const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(errFd, 0);
    std::vector<std::string> args = {"--folder",    folder.string(), "--json",
                                     json.string(), "--html",        html.string()};
    if (!c.csvOnStdout) args.insert(args.end(), {"--csv", csv.string()});
    const pid_t pid = SpawnInstalled(args, errFd);
    close(errFd);
    ASSERT_GT(pid, 0);
    // Rows in the JSON report: the batch is under way.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ReadFile(json).find("\"tagged\"") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(kill(pid, SIGINT), 0);
    int wait = 0;
    ASSERT_EQ(waitpid(pid, &wait, 0), pid);
    ASSERT_TRUE(WIFEXITED(wait)) << "ended by the signal itself";
    EXPECT_EQ(WEXITSTATUS(wait), 130);

    rapidjson::Document doc;
    ParseJson(ReadFile(json), &doc);
    ASSERT_TRUE(doc.HasMember("files"));
    const long rows = static_cast<long>(doc["files"].Size());
    EXPECT_GE(rows, 1);
    EXPECT_LT(rows, kFiles) << "the run was meant to be cut short";
    EXPECT_EQ(doc["summary"]["files_processed"].GetInt(), rows);
    EXPECT_FALSE(doc["complete"].GetBool());
    EXPECT_EQ(doc["files_seen"].GetInt(), rows);
    EXPECT_EQ(doc["files_total"].GetInt(), kFiles);
    const std::string page = ReadFile(html);
    EXPECT_EQ(page.substr(page.size() - 15), "</body></html>\n") << "the page is ended";
    const std::string dom = Dom(html);
    EXPECT_EQ(TextOf(dom, "interrupted"), "Interrupted after " + Grouped(rows) + " of 20,000 files");
    EXPECT_LT(dom.find("id=\"interrupted\""), dom.find("id=\"count-processed\"")) << "above the counts";
    if (!c.csvOnStdout) {
      // Kept for a person to look at.
      const fs::path shot = ArtifactsFolder() / "reports-interrupted-page.png";
      fs::remove(shot);
      Chromium(html, {}, {"--screenshot=" + shot.string(), "--window-size=1280,1200", "--hide-scrollbars"});
      EXPECT_EQ(ReadFile(shot).substr(1, 3), "PNG");
    }
    const std::string holders =
        c.csvOnStdout ? "'" + json.string() + "' and '" + html.string() + "' hold"
                      : "'" + csv.string() + "', '" + json.string() + "' and '" + html.string() + "' hold";
    EXPECT_EQ(ReadFile(err), "verilune: interrupted after " + std::to_string(rows) + " of " +
                                 std::to_string(kFiles) + " files; " + holders +
                                 " the rows written so far\n");
    if (!c.csvOnStdout) {
      EXPECT_EQ(Lines(ReadFile(csv)) - 1, rows) << "the reports agree row for row";
    }
  }
}

// Confined, the process writes only what was opened or made before: the
// host's reports, the plug-in's own CSV (the one file granted) or its rows in
// the private temporary folder when the host writes the CSV of several sources.
TEST_F(ReportsPosixTest, ConfinedRunsWriteEveryReportKind) {
  const fs::path samples = InstalledSamples();
  struct Case {
    std::string name;
    std::vector<std::string> sources;
    int files;
  };
  const Case cases[] = {
      {"one", {(samples / "archive").string()}, 2},
      {"several",
       {(samples / "tagged.pdf").string(), (samples / "untagged.pdf").string(),
        (samples / "archive").string()},
       4},
  };
  for (const Case& c : cases) {
    const fs::path csv = verilune_.scratch() / (c.name + ".csv");
    const fs::path json = verilune_.scratch() / (c.name + ".json");
    const fs::path html = verilune_.scratch() / (c.name + ".html");
    std::vector<std::string> args = {"--protected-mode", "--csv",  csv.string(), "--json",
                                     json.string(),      "--html", html.string()};
    args.insert(args.end(), c.sources.begin(), c.sources.end());
    const testing_support::CapturedRun run = verilune_.Run(args);
    EXPECT_EQ(run.exitCode, 0) << c.name << ": " << run.err;
    rapidjson::Document doc;
    ParseJson(ReadFile(json), &doc);
    ASSERT_TRUE(doc.HasMember("files")) << c.name;
    EXPECT_TRUE(doc["options"]["protected_mode"].GetBool());
    EXPECT_EQ(doc["summary"]["files_processed"].GetInt(), c.files) << c.name;
    EXPECT_EQ(CheckedFiles(doc), CsvFiles(CsvRecords(ReadFile(csv)))) << c.name;
    EXPECT_NE(ReadFile(html).find("</body></html>"), std::string::npos) << c.name;
  }
}

}  // namespace
}  // namespace e2e
