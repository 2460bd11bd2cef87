// Documents parsed ahead on worker threads: what the plug-in's thread reads of
// them is what a parse at open gives, file for file, and a file changed after
// it was parsed ahead is read as it is at open.
#include "host/qpdf/parse_ahead.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "host/model/host_failure.h"
#include "host/model/path_feed.h"
#include "host/qpdf/qpdf_model.h"
#include "plugin/folderscan/folder_walk.h"
#include "tests/support/damaged_pdfs.h"
#include "tests/support/pdf_fixtures.h"
#include "tests/support/scoped_temp_folder.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// Everything the checks and the journal read of one open, as text: the
// failure at open, or whether it was repaired, its /MarkInfo /Marked and its
// metadata, each with the failure it raised.
std::string Describe(PdfModel& model, const std::string& path) {
  std::unique_ptr<PdfDocument> doc;
  try {
    doc = model.Open(path, true);
  } catch (const HostFailure& f) {
    return "not opened " + std::to_string(f.code()) + " " + f.reason();
  }
  std::string text = doc->Repaired() ? "repaired;" : "whole;";
  try {
    CosNode* markInfo = doc->Root()->DictGet("MarkInfo");
    text += " MarkInfo " + std::to_string(markInfo->Type());
    if (markInfo->Type() == CosDict) {
      CosNode* marked = markInfo->DictGet("Marked");
      text += " Marked " + std::to_string(marked->Type());
      if (marked->Type() == CosBoolean) text += marked->BooleanValue() ? " true" : " false";
    }
  } catch (const HostFailure& f) {
    text += " MarkInfo failed " + std::to_string(f.code());
  }
  try {
    const std::optional<std::string> packet = doc->XmpPacket();
    text += packet ? "; metadata " + *packet : "; no metadata";
  } catch (const HostFailure& f) {
    text += "; metadata failed " + std::to_string(f.code()) + " " + f.reason();
  }
  return text;
}

std::vector<std::string> Strings(const std::vector<fs::path>& paths) {
  std::vector<std::string> strings;
  for (const fs::path& path : paths) strings.push_back(path.string());
  return strings;
}

std::shared_ptr<const std::vector<std::string>> List(std::vector<std::string> paths) {
  return std::make_shared<const std::vector<std::string>>(std::move(paths));
}

fixtures::PdfSpec Tagged(const std::string& title) {
  fixtures::PdfSpec spec;
  spec.markInfo = fixtures::MarkInfo::kMarkedTrue;
  spec.metadata = fixtures::XmpPacket("xmlns:dc=\"http://purl.org/dc/elements/1.1/\"",
                                      "<dc:title>" + title + "</dc:title>");
  return spec;
}

// A tree of whole, tagged, untagged, repaired, password and damaged files.
std::vector<std::string> WriteMixedTree(const fs::path& root) {
  std::vector<fs::path> written = fixtures::WriteDamagedSet(root / "damaged", {});
  fixtures::PdfSpec untagged;
  fixtures::WritePdf(root / "a-untagged.pdf", untagged);
  fixtures::WritePdf(root / "b-tagged.pdf", Tagged("b"));
  fixtures::PdfSpec deflated = Tagged("c");
  deflated.flateMetadata = true;
  deflated.objectStreams = true;
  fixtures::WritePdf(root / "c-streams.pdf", deflated);
  fixtures::WritePdf(root / "d-repaired.pdf", Tagged("d"));
  fixtures::BreakXrefOffset(root / "d-repaired.pdf");
  fixtures::PdfSpec locked = Tagged("e");
  locked.userPassword = "secret";
  fixtures::WritePdf(root / "e-password.pdf", locked);
  fixtures::WriteText(root / "f-not-a-pdf.pdf", "plain text");
  std::vector<std::string> walked;
  folderscan::ForEachPdfFile(root, true, folderscan::FolderLinks::kWalkInto,
                             [&walked](const fs::path& file) { walked.push_back(file.string()); });
  return walked;
}

TEST(ParseAheadTest, EveryOpenReadsAsAParseAtOpenDoes) {
  testing_support::ScopedTempFolder temp;
  const std::vector<std::string> files = WriteMixedTree(temp.path());
  ASSERT_GT(files.size(), 20u);

  QpdfModel plain;
  std::vector<std::string> expected;
  for (const std::string& file : files) expected.push_back(Describe(plain, file));

  for (const size_t workers : {1, 2, 3}) {
    // As fast as the opens come, the workers behind or ahead.
    ParseAheadModel ahead(workers);
    ahead.Begin(FolderFeed(temp.path().string(), true));
    for (size_t i = 0; i < files.size(); ++i)
      EXPECT_EQ(Describe(ahead, files[i]), expected[i]) << files[i] << " with " << workers << " workers";
    ahead.End();

    // Every file parsed ahead before its open: each one that opened or
    // failed to parse came from a worker.
    ahead.Begin(FolderFeed(temp.path().string(), true));
    const uint64_t hitsBefore = ahead.hits();
    uint64_t parsed = 0;
    for (size_t i = 0; i < files.size(); ++i) {
      parsed += ahead.WaitParsed(files[i]) ? 1 : 0;
      EXPECT_EQ(Describe(ahead, files[i]), expected[i]) << files[i] << " with " << workers << " workers";
    }
    EXPECT_GT(parsed, files.size() / 2);
    EXPECT_EQ(ahead.hits() - hitsBefore, parsed);
  }
}

TEST(ParseAheadTest, AFileChangedAfterItWasParsedAheadIsReadAsItIsAtOpen) {
  testing_support::ScopedTempFolder temp;
  const fs::path first = temp.path() / "1.pdf";
  const fs::path grows = temp.path() / "2-grows.pdf";
  const fs::path sameSize = temp.path() / "3-same-size.pdf";
  const fs::path removed = temp.path() / "4-removed.pdf";
  const fs::path replaced = temp.path() / "5-replaced.pdf";
  for (const fs::path& path : {first, grows, sameSize, removed, replaced})
    fixtures::WritePdf(path, Tagged("old"));

  ParseAheadModel ahead(1);
  ahead.Begin(ListFeed(List(Strings({first, grows, sameSize, removed, replaced}))));
  for (const fs::path& path : {first, grows, sameSize, removed, replaced})
    ASSERT_TRUE(ahead.WaitParsed(path.string()));

  // Written again: longer; the same length with another time; gone; and
  // another file put in its place with the same bytes.
  fixtures::WritePdf(grows, Tagged("longer and newer"));
  const auto written = fs::last_write_time(sameSize);
  fixtures::WritePdf(sameSize, Tagged("new"));
  ASSERT_EQ(fs::file_size(sameSize), fs::file_size(first));
  fs::last_write_time(sameSize, written + std::chrono::seconds(2));
  fs::remove(removed);
  const fs::path twin = temp.path() / "twin.pdf";
  fs::copy_file(replaced, twin);
  fs::last_write_time(twin, fs::last_write_time(replaced));
  fs::rename(twin, replaced);

  QpdfModel plain;
  EXPECT_NE(Describe(ahead, first.string()).find("old"), std::string::npos);
  const std::string grown = Describe(ahead, grows.string());
  EXPECT_NE(grown.find("longer and newer"), std::string::npos) << grown;
  const std::string same = Describe(ahead, sameSize.string());
  EXPECT_NE(same.find("<dc:title>new</dc:title>"), std::string::npos) << same;
  EXPECT_EQ(Describe(ahead, removed.string()), Describe(plain, removed.string()));
  EXPECT_EQ(Describe(ahead, removed.string()).rfind("not opened", 0), 0u);
  EXPECT_EQ(Describe(ahead, replaced.string()), Describe(plain, replaced.string()));
  // Only the file left as it was came parsed ahead.
  EXPECT_EQ(ahead.hits(), 1u);
}

TEST(ParseAheadTest, OpensOutOfTheFeedsOrderParseAtOpen) {
  testing_support::ScopedTempFolder temp;
  std::vector<std::string> files;
  for (int i = 0; i < 6; ++i) {
    const fs::path path = temp.path() / (std::to_string(i) + ".pdf");
    fixtures::WritePdf(path, Tagged("file " + std::to_string(i)));
    files.push_back(path.string());
  }
  const fs::path elsewhere = temp.path() / "not-fed.pdf";
  fixtures::WritePdf(elsewhere, Tagged("elsewhere"));
  QpdfModel plain;

  ParseAheadModel ahead(2);
  ahead.Begin(ListFeed(List(files)));
  ASSERT_TRUE(ahead.WaitParsed(files[1]));
  // Passed over: 0; not in the feed at all; then back in order. Only the
  // file that was waited for is taken from the queue.
  EXPECT_EQ(Describe(ahead, files[1]), Describe(plain, files[1]));
  EXPECT_EQ(ahead.hits(), 1u);
  EXPECT_EQ(Describe(ahead, elsewhere.string()), Describe(plain, elsewhere.string()));
  EXPECT_EQ(Describe(ahead, files[0]), Describe(plain, files[0]));
  EXPECT_EQ(ahead.hits(), 1u) << "neither a path outside the feed nor one the run went past";
  for (size_t i = 2; i < files.size(); ++i) EXPECT_EQ(Describe(ahead, files[i]), Describe(plain, files[i]));
  // Without repair nothing parsed ahead fits.
  ahead.Begin(ListFeed(List(files)));
  ASSERT_TRUE(ahead.WaitParsed(files[0]));
  const uint64_t before = ahead.hits();
  EXPECT_NO_THROW(ahead.Open(files[0], false));
  EXPECT_EQ(ahead.hits(), before);
}

TEST(ParseAheadTest, TheQueueHoldsNoMoreThanItsBounds) {
  testing_support::ScopedTempFolder temp;
  std::vector<std::string> files;
  for (int i = 0; i < 8; ++i) {
    const fs::path path = temp.path() / (std::to_string(i) + ".pdf");
    fixtures::WritePdf(path, Tagged(std::to_string(i)));
    files.push_back(path.string());
  }
  {
    ParseAheadModel byFiles(2, {3, uint64_t{1} << 30});
    byFiles.Begin(ListFeed(List(files)));
    EXPECT_TRUE(byFiles.WaitParsed(files[2]));
    EXPECT_FALSE(byFiles.WaitParsed(files[3]));  // no room until opens take half
    EXPECT_NE(byFiles.Open(files[0], true), nullptr);
    EXPECT_FALSE(byFiles.WaitParsed(files[3]));
    EXPECT_NE(byFiles.Open(files[1], true), nullptr);
    EXPECT_TRUE(byFiles.WaitParsed(files[3]));
  }
  {
    // One byte: a file parsed ahead fills it, and the next waits.
    ParseAheadModel byBytes(1, {32, 1});
    byBytes.Begin(ListFeed(List(files)));
    EXPECT_TRUE(byBytes.WaitParsed(files[0]));
    EXPECT_FALSE(byBytes.WaitParsed(files[1]));
    EXPECT_NE(byBytes.Open(files[0], true), nullptr);
    EXPECT_TRUE(byBytes.WaitParsed(files[1]));
  }
  {
    // A small file whose metadata decodes large counts for what it keeps.
    const fs::path inflating = temp.path() / "inflating.pdf";
    fixtures::PdfSpec spec;
    spec.markInfo = fixtures::MarkInfo::kMarkedTrue;
    constexpr uint64_t kDecoded = uint64_t{1} << 20;
    spec.encodedMetadata = fixtures::DeflatedPadded(*Tagged("large").metadata, kDecoded, ' ');
    fixtures::WritePdf(inflating, spec);
    ASSERT_LT(fs::file_size(inflating), 64u << 10);
    ParseAheadModel byMetadata(1, {32, 512u << 10});
    byMetadata.Begin(ListFeed(List({inflating.string(), files[0]})));
    EXPECT_TRUE(byMetadata.WaitParsed(inflating.string()));
    EXPECT_FALSE(byMetadata.WaitParsed(files[0]));
    EXPECT_EQ(byMetadata.Open(inflating.string(), true)->XmpPacket()->size(), kDecoded);
    EXPECT_TRUE(byMetadata.WaitParsed(files[0]));
  }
}

TEST(ParseAheadTest, EndingJoinsWorkersAndLeavesHandedDocumentsUsable) {
  testing_support::ScopedTempFolder temp;
  std::vector<std::string> files;
  for (int i = 0; i < 40; ++i) {
    const fs::path path = temp.path() / (std::to_string(i) + ".pdf");
    fixtures::WritePdf(path, Tagged(std::to_string(i)));
    files.push_back(path.string());
  }
  auto ahead = std::make_unique<ParseAheadModel>(3, ParseAheadBounds{4, uint64_t{1} << 30});
  ahead->Begin(ListFeed(List(files)));
  ASSERT_TRUE(ahead->WaitParsed(files[0]));
  std::unique_ptr<PdfDocument> held = ahead->Open(files[0], true);
  // Workers blocked on a full queue, one document held: the run ends.
  ahead->End();
  EXPECT_NE(held->XmpPacket()->find(">0<"), std::string::npos);
  EXPECT_FALSE(ahead->WaitParsed(files[1]));
  // A new run, ended by the model's end with documents still queued.
  ahead->Begin(ListFeed(List(files)));
  ASSERT_TRUE(ahead->WaitParsed(files[2]));
  std::unique_ptr<PdfDocument> second = ahead->Open(files[1], true);
  held.reset();
  second.reset();
  ahead.reset();
}

// The feed names the files of a folder run as the plug-in's walk visits them,
// spelled as it spells them.
TEST(PathFeedTest, AFolderFeedIsThePluginsWalk) {
  testing_support::ScopedTempFolder temp;
  const fs::path& root = temp.path();
  for (const char* folder : {"a", "c", "c/deep", "empty"}) fs::create_directory(root / folder);
  for (const char* file : {"_x.pdf", "a/z.pdf", "A10.pdf", "a2.pdf", "B.pdf", "c/a.pdf", "c/B.PDF",
                           "c/deep/q.pdf", "Zed.Pdf", ".pdf", "x.pdf.txt"}) {
    std::ofstream(root / file, std::ios::binary) << "x";
  }
  std::error_code linked;
  // Where links can be made: one back to the top, one to a sibling folder.
  fs::create_directory_symlink(root, root / "c" / "up", linked);
  if (!linked) fs::create_directory_symlink(root / "a", root / "link-to-a", linked);

  for (const bool recursive : {true, false}) {
    std::vector<std::string> walked;
    folderscan::ForEachPdfFile(root, recursive, folderscan::FolderLinks::kWalkInto,
                               [&walked](const fs::path& file) { walked.push_back(file.string()); });
    std::vector<std::string> fed;
    std::unique_ptr<PathFeed> feed = FolderFeed(root.string(), recursive);
    for (std::string path; feed->Next(&path);) fed.push_back(path);
    EXPECT_EQ(fed, walked) << (recursive ? "recursive" : "flat");
    EXPECT_GE(fed.size(), recursive ? 9u : 5u);
  }
  std::unique_ptr<PathFeed> missing = FolderFeed((root / "missing").string(), true);
  std::string path;
  EXPECT_FALSE(missing->Next(&path));
  std::unique_ptr<PathFeed> list = ListFeed(List({"b", "a"}));
  ASSERT_TRUE(list->Next(&path));
  EXPECT_EQ(path, "b");
  ASSERT_TRUE(list->Next(&path));
  EXPECT_EQ(path, "a");
  EXPECT_FALSE(list->Next(&path));
}

}  // namespace
}  // namespace host
