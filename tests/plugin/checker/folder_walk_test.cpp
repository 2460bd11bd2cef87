// The PDF file test and the walk over generated trees, in both lanes.
#include "plugin/checker/folder_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/scoped_temp_folder.h"

namespace folderscan {
namespace {

namespace fs = std::filesystem;

// Creates or truncates the file and writes one byte, so each fixture exists as a regular file;
// only its name matters to the walk.
void Touch(const fs::path& path) {
  std::ofstream(path, std::ios::binary) << "x";
}

// The expected answers follow std::filesystem's extension(): a name with only a leading dot such
// as ".pdf" has no extension, "x.pdf." has the extension ".", and only the text after the last dot
// is compared, ignoring case, so "x..pdf" and "archive.tar.pdf" count.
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

class FolderWalkTest : public ::testing::Test {
 protected:
  // The root holds three PDF files differing only in letter case, three near-miss names, a folder
  // named f.pdf holding g.pdf, and sub with a nested deeper folder; f.pdf must be created as a
  // folder before g.pdf is written into it.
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
    // The tree holds no links, so the link setting has no effect here; lexically_relative and
    // generic_string make the names independent of the temporary folder and always use '/'
    // separators.
    ForEachPdfFile(folder, recursive, FolderLinks::kWalkInto, [&](const fs::path& file) {
      seen.push_back(file.lexically_relative(root_).generic_string());
    });
    return seen;
  }
  // directory_iterator's order is unspecified, so tests that check only the set of files compare
  // sorted lists.
  static std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
  }

  testing_support::ScopedTempFolder temp_;
  fs::path root_;
};

// Without recursion the folder f.pdf and its g.pdf are left out, and so are d.pdfx, e.pdf.bak and
// .pdf.
TEST_F(FolderWalkTest, FlatTakesOnlyTheFolderOwnPdfFiles) {
  EXPECT_EQ(Sorted(Walk(root_, false)), (std::vector<std::string>{"a.PDF", "b.pdf", "c.Pdf"}));
}

TEST_F(FolderWalkTest, RecursiveTakesSubfoldersIncludingOneNamedLikeAPdf) {
  EXPECT_EQ(Sorted(Walk(root_, true)), (std::vector<std::string>{"a.PDF", "b.pdf", "c.Pdf", "f.pdf/g.pdf",
                                                                 "sub/deeper/i.pdf", "sub/h.pdf"}));
}

// The expected order is rebuilt from the same directory_iterator listing the walk sees, because
// that order is unspecified; each subfolder's files must appear where the subfolder is listed, not
// after the root's own files.
TEST_F(FolderWalkTest, SubfolderFilesComeWhereTheSubfolderIsListed) {
  std::vector<std::string> expected;
  for (const fs::directory_entry& entry : fs::directory_iterator(root_)) {
    const std::string name = entry.path().filename().string();
    if (name == "f.pdf") expected.push_back("f.pdf/g.pdf");
    if (name == "sub") {
      // sub's own order decides between h.pdf and deeper/i.pdf.
      for (const fs::directory_entry& inner : fs::directory_iterator(entry.path())) {
        // The only folder in sub is deeper, which holds just i.pdf.
        expected.push_back(inner.is_directory() ? "sub/deeper/i.pdf" : "sub/h.pdf");
      }
    }
    if (name == "a.PDF" || name == "b.pdf" || name == "c.Pdf") expected.push_back(name);
  }
  EXPECT_EQ(Walk(root_, true), expected);
}

TEST_F(FolderWalkTest, PathsAreTheFolderASeparatorAndTheName) {
  std::vector<fs::path> seen;
  // The second folder ends in a separator; both spellings must still yield a file whose name is
  // h.pdf.
  for (const fs::path& folder : {root_ / "sub", fs::path((root_ / "sub").string() + "/")}) {
    ForEachPdfFile(folder, false, FolderLinks::kWalkInto,
                   [&](const fs::path& file) { seen.push_back(file); });
  }
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], root_ / "sub" / "h.pdf");
  EXPECT_EQ(seen[0].filename(), "h.pdf");
  EXPECT_EQ(seen[1].filename(), "h.pdf");
}

// A missing folder and a path to a regular file both produce no calls and no exception.
TEST_F(FolderWalkTest, MissingFolderOrAFileGivesNothing) {
  EXPECT_TRUE(Walk(root_ / "missing", true).empty());
  EXPECT_TRUE(Walk(root_ / "b.pdf", true).empty());
}

TEST_F(FolderWalkTest, AFileThatVanishesIsPassedOverAndTheRestGoesOn) {
  // Whichever PDF file of sub/deeper and root is listed last vanishes while
  // the first one is visited.
  fs::path last;
  // Only the root's regular files are candidates, so last is one of a.PDF, b.pdf or c.Pdf and is
  // never the folder f.pdf.
  for (const fs::directory_entry& entry : fs::directory_iterator(root_)) {
    if (entry.is_regular_file() && HasPdfExtension(entry.path())) last = entry.path();
  }
  std::vector<std::string> seen;
  ForEachPdfFile(root_, true, FolderLinks::kWalkInto, [&](const fs::path& file) {
    // Removal happens on the first visit, so the file is still listed but already gone when the
    // walk reaches it.
    if (seen.empty() && file != last) fs::remove(last);
    seen.push_back(file.lexically_relative(root_).generic_string());
  });
  // Six PDF files in the recursive walk minus the removed one leaves 5, and the removed name must
  // not be among them.
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), last.filename().string()), 0);
}

}  // namespace
}  // namespace folderscan
