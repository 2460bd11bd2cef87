// The PDF file test and the walk over generated trees, in both lanes.
#include "plugin/folderscan/folder_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "platform/folder_order.h"
#include "tests/support/scoped_temp_folder.h"

namespace folderscan {
namespace {

namespace fs = std::filesystem;
using platform::NameBefore;

// Only the file's existence matters; its one byte is filler.
void Touch(const fs::path& path) {
  std::ofstream(path, std::ios::binary) << "x";
}

// Only the last extension is compared, case-folded, against ".pdf", so "x..pdf" and
// "archive.tar.pdf" pass. A leading dot is part of the stem, so ".pdf" alone has no extension.
// "x.pdf." ends in a lone dot, so its extension is ".".
TEST(PdfExtensionTest, FollowsTheLibrarysExtensionRuleCaseFolded) {
  struct Case {
    const char* name;
    bool pdf;
  };
  for (const Case& c :
       {Case{"a.PDF", true}, Case{"b.pdf", true}, Case{"c.Pdf", true}, Case{"x..pdf", true},
        Case{"archive.tar.pdf", true}, Case{"d.pdfx", false}, Case{"e.pdf.bak", false}, Case{".pdf", false},
        Case{"x.pdf.", false}, Case{"pdf", false}, Case{"x.pd", false}, Case{"x_pdf", false}}) {
    EXPECT_EQ(HasPdfExtension(fs::path("folder") / c.name), c.pdf) << c.name;
  }
}

// SetUp mixes PDF names in several cases, near misses that must be left out, and a dot-file
// ".pdf". It also makes a folder named "f.pdf", to be walked into but never visited, and two
// levels of subfolders.
class FolderWalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = temp_.path() / "root";
    fs::create_directories(root_ / "f.pdf");
    for (const char* name : {"a.PDF", "b.pdf", "c.Pdf", "d.pdfx", "e.pdf.bak", ".pdf"}) Touch(root_ / name);
    Touch(root_ / "f.pdf" / "g.pdf");
    fs::create_directories(root_ / "sub" / "deeper");
    Touch(root_ / "sub" / "h.pdf");
    Touch(root_ / "sub" / "deeper" / "i.pdf");
  }

  // The files visited, as paths relative to the root, in visiting order.
  std::vector<std::string> Walk(const fs::path& folder, bool recursive) {
    std::vector<std::string> seen;
    // These trees hold no links, so kWalkInto changes nothing here. Generic strings keep '/' so
    // the expected paths read the same on every platform.
    ForEachPdfFile(folder, recursive, FolderLinks::kWalkInto, [&](const fs::path& file) {
      seen.push_back(file.lexically_relative(root_).generic_string());
    });
    return seen;
  }
  // Sorting removes the walk's own order from tests that only check which files are found.
  static std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
  }

  testing_support::ScopedTempFolder temp_;
  fs::path root_;
};

TEST_F(FolderWalkTest, FlatTakesOnlyTheFolderOwnPdfFiles) {
  EXPECT_EQ(Sorted(Walk(root_, false)), (std::vector<std::string>{"a.PDF", "b.pdf", "c.Pdf"}));
}

TEST_F(FolderWalkTest, RecursiveTakesSubfoldersIncludingOneNamedLikeAPdf) {
  EXPECT_EQ(Sorted(Walk(root_, true)), (std::vector<std::string>{"a.PDF", "b.pdf", "c.Pdf", "f.pdf/g.pdf",
                                                                 "sub/deeper/i.pdf", "sub/h.pdf"}));
}

TEST_F(FolderWalkTest, EachFolderIsVisitedInNameOrderItsSubfoldersWhereTheirNamesFall) {
  EXPECT_EQ(Walk(root_, true), (std::vector<std::string>{"a.PDF", "b.pdf", "c.Pdf", "f.pdf/g.pdf",
                                                         "sub/deeper/i.pdf", "sub/h.pdf"}));
}

// Names are compared folded to lower case first, and only ties fall back to raw code units.
// "a_b.pdf" precedes "ab" because '_' (0x5F) is below 'b' (0x62). "A.pdf" precedes "a.pdf" on the
// tie-break. A shorter folded prefix comes first, as "z" before "Z.pdf". Since i < j is expected
// for every pair, a name is never before itself.
TEST(NameOrderTest, LetterCaseIgnoredFirstThenTheCodeUnits) {
  // Each name sorts before the next.
  const std::vector<std::string> ordered = {"",        "-x", "0.pdf",  "A.pdf", "a.pdf",
                                            "a_b.pdf", "ab", "aB.pdf", "abc",   "B.pdf",
                                            "b.pdf",   "z",  "Z.pdf",  "\x7f",  "\xc3\xa9.pdf"};
  for (size_t i = 0; i < ordered.size(); ++i) {
    for (size_t j = 0; j < ordered.size(); ++j) {
      EXPECT_EQ(NameBefore<char>(ordered[i], ordered[j]), i < j) << ordered[i] << " / " << ordered[j];
    }
  }
  // Windows names are UTF-16 code units: U+00E9 before U+4E00, both after ASCII.
  const std::u16string e = u"\u00e9", han = u"\u4e00";
  // Wide names follow the same rule per code unit. U+00E9 is above every ASCII code unit and below
  // U+4E00, and "B" versus "b" breaks the tie upper case first.
  EXPECT_TRUE(NameBefore<char16_t>(u"z", e));
  EXPECT_TRUE(NameBefore<char16_t>(e, han));
  EXPECT_TRUE(NameBefore<wchar_t>(L"B", L"b"));
  EXPECT_FALSE(NameBefore<wchar_t>(L"b", L"B"));
  EXPECT_TRUE(NameBefore<wchar_t>(L"a", L"B"));
}

// The same tree made in opposite orders lists differently on most file
// systems, and is walked the same.
TEST(FolderWalkOrderTest, OneTreeMadeInOppositeOrdersIsWalkedTheSame) {
  // Three of the names become folders, each holding z.pdf and Y.pdf, so folder contents must also
  // come out in name order.
  testing_support::ScopedTempFolder temp;
  const std::vector<std::string> names = {"b.pdf", "Bb.pdf", "a.pdf", "C.PDF", "aa", "A_z.pdf",
                                          "c",     "10.pdf", "9.pdf", "m.Pdf", "M"};
  std::vector<std::vector<std::string>> walks;
  for (bool reversed : {false, true}) {
    const fs::path root = temp.path() / (reversed ? "reversed" : "forward");
    fs::create_directories(root);
    std::vector<std::string> made = names;
    if (reversed) std::reverse(made.begin(), made.end());
    for (const std::string& name : made) {
      if (name == "aa" || name == "c" || name == "M") {
        fs::create_directories(root / name);
        Touch(root / name / "z.pdf");
        Touch(root / name / "Y.pdf");
      } else {
        Touch(root / name);
      }
    }
    std::vector<std::string> seen;
    ForEachPdfFile(root, true, FolderLinks::kWalkInto, [&](const fs::path& file) {
      seen.push_back(file.lexically_relative(root).generic_string());
    });
    walks.push_back(seen);
  }
  EXPECT_EQ(walks[0], walks[1]);
  const std::vector<std::string> expected = {"10.pdf",   "9.pdf",   "a.pdf",   "A_z.pdf", "aa/Y.pdf",
                                             "aa/z.pdf", "b.pdf",   "Bb.pdf",  "c/Y.pdf", "c/z.pdf",
                                             "C.PDF",    "M/Y.pdf", "M/z.pdf", "m.Pdf"};
  // Comparison is per character, so "10.pdf" precedes "9.pdf". "A_z.pdf" falls between "a.pdf" and
  // "aa", since '.' < '_' < 'a'. The folders "c" and "M" come before "C.PDF" and "m.Pdf" because
  // their folded names are shorter prefixes.
  EXPECT_EQ(walks[0], expected);
}

// Without a trailing separator the visited path equals folder / name. With one, only the file name
// is guaranteed.
TEST_F(FolderWalkTest, PathsAreTheFolderASeparatorAndTheName) {
  std::vector<fs::path> seen;
  for (const fs::path& folder : {root_ / "sub", fs::path((root_ / "sub").string() + "/")}) {
    ForEachPdfFile(folder, false, FolderLinks::kWalkInto,
                   [&](const fs::path& file) { seen.push_back(file); });
  }
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], root_ / "sub" / "h.pdf");
  EXPECT_EQ(seen[0].filename(), "h.pdf");
  EXPECT_EQ(seen[1].filename(), "h.pdf");
}

// A missing folder and a path naming a regular file both give an empty walk, with nothing thrown
// to the test.
TEST_F(FolderWalkTest, MissingFolderOrAFileGivesNothing) {
  EXPECT_TRUE(Walk(root_ / "missing", true).empty());
  EXPECT_TRUE(Walk(root_ / "b.pdf", true).empty());
}

// The first visit, a.PDF, removes c.Pdf, which sorts later in the same folder. The remaining five
// files are still visited and c.Pdf never is.
TEST_F(FolderWalkTest, AFileThatVanishesIsPassedOverAndTheRestGoesOn) {
  // The root's last PDF file by name vanishes while the first one is visited.
  const fs::path last = root_ / "c.Pdf";
  std::vector<std::string> seen;
  ForEachPdfFile(root_, true, FolderLinks::kWalkInto, [&](const fs::path& file) {
    if (seen.empty() && file != last) fs::remove(last);
    seen.push_back(file.lexically_relative(root_).generic_string());
  });
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), last.filename().string()), 0);
}

}  // namespace
}  // namespace folderscan
