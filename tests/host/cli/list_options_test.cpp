// Which files a run checks and what it requires of them: the exclusion globs,
// the list of files, the requirements and the runs a list or an exclusion
// becomes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/app/utf8_path.h"
#include "host/cli/cli_options.h"
#include "host/cli/exclude_glob.h"
#include "host/cli/file_list.h"
#include "host/cli/list_walk.h"
#include "host/cli/require_policy.h"
#include "host/cli/source_plan.h"
#include "host/reports/requirements.h"
#include "plugin/folderscan/folder_walk.h"
#include "tests/support/scoped_temp_folder.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// The host plans runs by the order the plug-in's walk visits files in: the
// files of a tree with names that sort differently by bytes, by letter case
// and by path must come out of the walk in the order WalkBefore gives.
TEST(WalkOrderTest, TheHostOrdersFilesAsThePluginsWalkVisitsThem) {
  // The names are chosen to sort differently by bytes, by letter case and by path; they include a
  // leading underscore, a non-ASCII name, a bare '.pdf' and a .txt file.
  testing_support::ScopedTempFolder temp;
  const fs::path& root = temp.path();
  const char* const folders[] = {"a", "c"};
  const char* const files[] = {"_x.pdf",  "a/z.pdf", "A10.pdf", "a2.pdf",       "B.pdf",    "c/a.pdf",
                               "c/B.PDF", "Zed.Pdf", ".pdf",    "\xC3\xA9.pdf", "x.pdf.txt"};
  for (const char* folder : folders) fs::create_directory(root / folder);
  // Names become paths through PathFromUtf8 and walked paths come back through Utf8FromPath, so
  // both sides compare as UTF-8.
  for (const char* file : files) std::ofstream(root / PathFromUtf8(file), std::ios::binary) << "x";

  std::vector<std::string> walked;
  folderscan::ForEachPdfFile(root, true, folderscan::FolderLinks::kLeaveOut,
                             [&](const fs::path& file) { walked.push_back(Utf8FromPath(file)); });
  // The expected order leaves out '.pdf' and x.pdf.txt, and it puts a subfolder's files where the
  // folder's name falls, so a/z.pdf comes between _x.pdf and A10.pdf.
  std::vector<std::string> expected;
  for (const char* file :
       {"_x.pdf", "a/z.pdf", "A10.pdf", "a2.pdf", "B.pdf", "c/a.pdf", "c/B.PDF", "Zed.Pdf", "\xC3\xA9.pdf"}) {
    fs::path path = root / PathFromUtf8(file);
    // make_preferred gives the platform's separator, as the walked paths have.
    expected.push_back(Utf8FromPath(path.make_preferred()));
  }
  ASSERT_EQ(walked, expected);
  // WalkBefore must agree with the walk for every ordered pair, including a path against itself,
  // which gives false.
  for (size_t i = 0; i < walked.size(); ++i) {
    for (size_t j = 0; j < walked.size(); ++j) {
      EXPECT_EQ(WalkBefore(walked[i], walked[j]), i < j) << walked[i] << " / " << walked[j];
    }
  }
  // Letter case does not decide the order here: a/z.pdf comes before B.pdf, and B.pdf before
  // c/a.pdf.
  EXPECT_TRUE(WalkBefore("/d/a/z.pdf", "/d/B.pdf"));
  EXPECT_TRUE(WalkBefore("/d/B.pdf", "/d/c/a.pdf"));
  EXPECT_FALSE(WalkBefore("/d/b.pdf", "/d/b.pdf"));
}

TEST(ExcludeGlobTest, MatchesAsDocumented) {
  struct Case {
    const char* pattern;
    const char* path;
    bool matches;
  };
  // Each case checks one rule: * and ? stay within a name, ** spans any number of folders
  // including none, brackets take sets, ranges and negation with ! or ^, a backslash escapes, and
  // matching heeds letter case.
  const Case cases[] = {
      {"*.pdf", "a.pdf", true},
      {"*.pdf", "sub/a.pdf", false},  // `*` stays within a name
      {"draft?.pdf", "draft1.pdf", true},
      {"draft?.pdf", "draft12.pdf", false},
      {"draft?.pdf", "draft\xC3\xA9.pdf", true},  // one character, two bytes
      {"a?b", "a/b", false},
      {"old/**", "old/x.pdf", true},
      {"old/**", "old/deep/x.pdf", true},
      {"old/**", "older/x.pdf", false},
      {"**/tmp", "tmp", true},
      {"**/tmp", "a/b/tmp", true},
      {"a/**/b.pdf", "a/b.pdf", true},
      {"a/**/b.pdf", "a/x/y/b.pdf", true},
      {"a/**/b.pdf", "ab.pdf", false},
      {"[ab]*.pdf", "b1.pdf", true},
      {"[ab]*.pdf", "c1.pdf", false},
      {"[!ab]*.pdf", "c1.pdf", true},
      {"[^ab]*.pdf", "a1.pdf", false},
      {"v[0-9].pdf", "v7.pdf", true},
      {"v[0-9].pdf", "vx.pdf", false},
      {"a[/]b", "a/b", false},
      {"[unclosed", "[unclosed", true},
      {"\\*.pdf", "*.pdf", true},
      {"\\*.pdf", "x.pdf", false},
      {"*", "", true},
      {"x*y*z", "xaaybbz", true},
      {"x*y*z", "xaaybb", false},
      {"Draft.pdf", "draft.pdf", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GlobMatches(c.pattern, c.path), c.matches) << c.pattern << " " << c.path;
}

TEST(ExcludeGlobTest, ANameAtAnyDepthOrAWholePath) {
  // A pattern without inner slashes matches a name at any depth; one with slashes, even only
  // leading and trailing ones, is tied to the whole path from the walk's root.
  const ExcludeGlobs globs({"drafts", "/archive/old/", "*.tmp.pdf"});
  EXPECT_TRUE(globs.Excludes("drafts"));
  EXPECT_TRUE(globs.Excludes("a/b/drafts"));
  EXPECT_TRUE(globs.Excludes("archive/old"));
  EXPECT_FALSE(globs.Excludes("x/archive/old"));
  EXPECT_TRUE(globs.Excludes("deep/x.tmp.pdf"));
  EXPECT_FALSE(globs.Excludes("deep/x.pdf"));
  EXPECT_TRUE(ExcludeGlobs({}).empty());
}

TEST(FileListTest, LinesOrNulEndedNames) {
  // In line mode CR LF and LF both end a line, empty lines are dropped and the last line needs no
  // ending.
  EXPECT_EQ(SplitFileList("a.pdf\nb c.pdf\r\n\n/d.pdf", false),
            (std::vector<std::string>{"a.pdf", "b c.pdf", "/d.pdf"}));
  // The length is given because the text holds NUL bytes; in NUL mode newlines stay inside names,
  // empty entries are dropped and other bytes pass through unchanged.
  const std::string nul("one\nline.pdf\0t\xE9st.pdf\0\0last.pdf", 32);
  EXPECT_EQ(SplitFileList(nul, true), (std::vector<std::string>{"one\nline.pdf", "t\xE9st.pdf", "last.pdf"}));
  EXPECT_TRUE(SplitFileList("", true).empty());

  testing_support::ScopedTempFolder temp;
  std::string bytes;
  std::string error;
  // A missing list and a folder named as the list each fail with their own message.
  EXPECT_FALSE(ReadFileList((temp.path() / "none").string(), &bytes, &error));
  EXPECT_NE(error.find("cannot read the list of files '"), std::string::npos) << error;
  EXPECT_FALSE(ReadFileList(temp.path().string(), &bytes, &error));
  EXPECT_NE(error.find("it is a folder"), std::string::npos) << error;
}

// Builds a record of a file that was opened and checked, with the given answers; an empty optional
// stands for No.
reports::FileRecord Checked(bool tagged, std::optional<std::string> ua, std::optional<std::string> a) {
  reports::FileRecord record;
  record.path = "/d/x.pdf";
  record.opened = record.checked = true;
  record.tagged = tagged;
  record.pdfUa = std::move(ua);
  record.pdfA = std::move(a);
  return record;
}

TEST(RequirementsTest, WhatEachRequirementAccepts) {
  struct Case {
    const char* requirement;
    reports::FileRecord record;
    bool meets;
  };
  // pdf-ua takes any PDF/UA answer while pdf-ua-1 needs that part exactly; pdf-a-2 takes part 2 at
  // any level but not part 20, pdf-a-2b needs that level, names ignore letter case, and PDF/A does
  // not need tagging.
  const Case cases[] = {
      {"tagged", Checked(true, {}, {}), true},
      {"tagged", Checked(false, {}, {}), false},
      {"pdf-ua", Checked(true, "PDF/UA-1", {}), true},
      {"pdf-ua", Checked(true, "PDF/UA", {}), true},
      {"pdf-ua", Checked(true, {}, {}), false},
      {"pdf-ua-1", Checked(true, "PDF/UA-1", {}), true},
      {"pdf-ua-1", Checked(true, "PDF/UA", {}), false},
      {"pdf-ua-2", Checked(true, "PDF/UA-1", {}), false},
      {"pdf-a", Checked(false, {}, "PDF/A-4"), true},
      {"pdf-a", Checked(false, {}, {}), false},
      {"pdf-a-2", Checked(false, {}, "PDF/A-2b"), true},
      {"pdf-a-2", Checked(false, {}, "PDF/A-2"), true},
      {"pdf-a-2", Checked(false, {}, "PDF/A-20"), false},
      {"pdf-a-2", Checked(false, {}, "PDF/A-1b"), false},
      {"pdf-a-2b", Checked(false, {}, "PDF/A-2b"), true},
      {"PDF-A-2B", Checked(false, {}, "PDF/A-2b"), true},
      {"pdf-a-2b", Checked(false, {}, "PDF/A-2u"), false},
      {"pdf-a-2b", Checked(false, {}, "PDF/A-2"), false},
      {"pdf-a-4", Checked(false, {}, "PDF/A-4"), true},
      {"pdf-a-4f", Checked(false, {}, "PDF/A-4"), false},
  };
  for (const Case& c : cases) {
    const std::optional<reports::Requirement> requirement = reports::ParseRequirement(c.requirement);
    ASSERT_TRUE(requirement) << c.requirement;
    EXPECT_EQ(reports::Meets(*requirement, c.record), c.meets)
        << c.requirement << " " << c.record.pdfUa.value_or("No") << " " << c.record.pdfA.value_or("No");
  }
  // Unknown names are the empty one, misspellings, parts beyond those known, unknown levels and a
  // bare prefix.
  for (const char* unknown : {"", "pdfua", "pdf-ua-3", "pdf-a-5", "pdf-a-2x", "pdf-a-1u", "pdf-a-", "tag"})
    EXPECT_FALSE(reports::ParseRequirement(unknown)) << unknown;
  // A file without answers is not judged.
  reports::FileRecord failed;
  // A default record, neither opened nor checked, gets no unmet list at all.
  EXPECT_FALSE(reports::UnmetRequirements({*reports::ParseRequirement("tagged")}, failed));
}

TEST(RequirePolicyTest, TheLineNamingAFile) {
  reports::FileRecord record = Checked(true, {}, "PDF/A-1b");
  record.unmet = std::vector<std::string>{"pdf-ua"};
  // The line names each unmet requirement in the record's order and adds in brackets only the
  // answers those requirements concern.
  EXPECT_EQ(UnmetLine(record), "verilune: does not meet --require pdf-ua: '/d/x.pdf' (PDF/UA: No)");
  record.unmet = std::vector<std::string>{"tagged", "pdf-a-2b", "pdf-a"};
  record.tagged = false;
  EXPECT_EQ(UnmetLine(record),
            "verilune: does not meet --require tagged, --require pdf-a-2b, --require pdf-a: '/d/x.pdf' "
            "(Tagged: No, PDF/A: PDF/A-1b)");
}

TEST(RequirePolicyTest, AnswersReadFromTheResultMessage) {
  // A path may span lines: everything between 'File: ' and the Tagged line is taken as the path.
  std::optional<reports::FileRecord> record = RecordFromResult(
      "File: /a/two\nlines.pdf\nTagged: Yes\nPDF/UA Compliance: PDF/UA-1\nPDF/A Compliance: No", "");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->path, "/a/two\nlines.pdf");
  EXPECT_TRUE(record->checked);
  EXPECT_TRUE(record->tagged);
  EXPECT_EQ(record->pdfUa, "PDF/UA-1");
  EXPECT_EQ(record->pdfA, std::nullopt);
  // Without a File line the path comes from the second argument, and a 'No' answer becomes an
  // empty optional.
  record = RecordFromResult("Tagged: No\nPDF/UA Compliance: No\nPDF/A Compliance: PDF/A-2b", "/act.pdf");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->path, "/act.pdf");
  EXPECT_FALSE(record->tagged);
  EXPECT_EQ(record->pdfA, "PDF/A-2b");
  // Failure text, or a File line with no answers, gives no record.
  EXPECT_FALSE(RecordFromResult("Failed to open or process the PDF.", ""));
  EXPECT_FALSE(RecordFromResult("File: /x.pdf", ""));
}

TEST(ListOptionsTest, UsageErrors) {
  testing_support::ScopedTempFolder temp;
  const std::string dir = temp.path().string();
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // Each case misuses the list, exclusion or requirement options, alone or against other sources
  // and --gui.
  const Case cases[] = {
      {{"--require", "pdf-x"},
       "unknown requirement 'pdf-x' for --require: use tagged, pdf-ua, pdf-ua-1, pdf-ua-2, pdf-a, pdf-a-1 to "
       "pdf-a-4, or a part and level such as pdf-a-2b"},
      {{"--require"}, "option '--require' needs a value"},
      {{"--files-from", "a", "--files-from", "b"}, "--files-from is given once: put every path in one list"},
      {{"--files-from="}, "option '--files-from' needs a file name"},
      {{"-0", "--file", "a.pdf"},
       "-0 (--null) is how the list of --files-from is read: give --files-from FILE"},
      {{"--exclude", "*.pdf", "--file", "a.pdf"},
       "--exclude leaves paths out of a folder's walk: give a folder (PATH or --folder)"},
      {{"--exclude=", "--folder", dir}, "option '--exclude' needs a pattern"},
      {{"--files-from", "l", "--active", "a.pdf"},
       "--active checks the one document it opens: give no other source"},
      {{"--gui", "--require", "tagged"},
       "--gui takes no --files-from, --exclude or --require: the window checks the source it is given"},
      {{"--file", "a.pdf", "--folder", dir},
       "several sources go into one report: name it with --csv, --json or --html"},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseCommandLine(c.args).error, c.error) << c.args[0];

  // -0 comes after --files-from with a file source following them, and the requirements repeat in
  // different letter case.
  const CliParse p = ParseCommandLine({"--file", "a.pdf", "--files-from", "-", "-0", "b.pdf", "--require",
                                       "pdf-ua", "--require", "PDF-UA", "--require", "tagged"});
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.options.filesFrom, "-");
  // filesFromAt records the list's place among the sources: after a.pdf and before b.pdf.
  EXPECT_EQ(p.options.filesFromAt, 1u);
  EXPECT_TRUE(p.options.nulSeparated);
  // One each, as given.
  EXPECT_EQ(p.options.requirements, (std::vector<std::string>{"pdf-ua", "tagged"}));
}

// A tree whose walk, with exclusions, becomes folder runs for the untouched
// subtrees and file runs for the rest, in the plug-in's order.
TEST(SourcePlanTest, ExclusionsKeepTheOrderOfAPlainWalk) {
  testing_support::ScopedTempFolder temp;
  const fs::path root = temp.path() / "tree";
  // The tree has root files, a folder b with nothing excluded, a folder excluded by name, and e
  // where one file is excluded while a subfolder is untouched; c.txt is no PDF.
  for (const char* file : {"A.pdf", "b/1.pdf", "b/2.pdf", "c.pdf", "c.txt", "drafts/x.pdf", "e/keep.pdf",
                           "e/skip.tmp.pdf", "e/f/deep.pdf", "Z.pdf"}) {
    fs::create_directories((root / file).parent_path());
    std::ofstream(root / file) << "%PDF-1.4\n";
  }
  RunRequest options;
  options.sources = {{RunSource::kFolder, root.string()}};
  options.recursive = true;
  options.excludes = {"drafts", "*.tmp.pdf"};
  SourcePlan plan;
  std::string error;
  ASSERT_TRUE(PlanSources(options, &plan, &error)) << error;
  // b and e/f stay whole folder runs, e breaks into its kept file and its subfolder, and drafts
  // and the .tmp.pdf file vanish; runs follow the walk, e/f before e/keep.pdf.
  const std::vector<std::pair<RunSource, fs::path>> expected = {
      {RunSource::kFile, root / "A.pdf"},          {RunSource::kFolder, root / "b"},
      {RunSource::kFile, root / "c.pdf"},          {RunSource::kFolder, root / "e" / "f"},
      {RunSource::kFile, root / "e" / "keep.pdf"}, {RunSource::kFile, root / "Z.pdf"}};
  ASSERT_EQ(plan.runs.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(plan.runs[i].source, expected[i].first) << i;
    EXPECT_EQ(plan.runs[i].path, expected[i].second.string()) << i;
  }
  // However many runs it becomes, the folder is described once, as the folder given.
  ASSERT_EQ(plan.described.size(), 1u);
  EXPECT_EQ(plan.described[0].kind, reports::SourceKind::kFolder);

  // An exclusion that matches nothing leaves the folder run as given.
  options.excludes = {"nothing-here"};
  plan = {};
  ASSERT_TRUE(PlanSources(options, &plan, &error));
  ASSERT_EQ(plan.runs.size(), 1u);
  EXPECT_EQ(plan.runs[0].path, root.string());

  // Everything left out: nothing to run, and said so.
  options.excludes = {"*"};
  plan = {};
  ASSERT_TRUE(PlanSources(options, &plan, &error));
  EXPECT_TRUE(plan.runs.empty());
  // A folder with every file left out is named in plan.empty instead of producing a run.
  EXPECT_EQ(plan.empty, (std::vector<std::string>{root.string()}));

  // Without subfolders only the folder's own files.
  options.recursive = false;
  options.excludes = {"c.pdf"};
  plan = {};
  ASSERT_TRUE(PlanSources(options, &plan, &error));
  // Without recursion b, e and their contents are ignored, leaving A.pdf and Z.pdf once c.pdf is
  // excluded.
  ASSERT_EQ(plan.runs.size(), 2u);
  EXPECT_EQ(plan.runs[0].path, (root / "A.pdf").string());
  EXPECT_EQ(plan.runs[1].path, (root / "Z.pdf").string());
}

// A walk for a list's files checks each only in its turn; once it goes past
// one, it passes over everything, and the files left keep the list's order.
TEST(ListWalkTest, ChecksItsFilesOnlyInTheirTurn) {
  // The list in walk order, which every case's walk works through.
  const std::vector<std::string> files = {"/t/a/1.pdf", "/t/b/x.pdf", "/t/b/y.pdf", "/t/c/2.pdf",
                                          "/t/c/3.pdf"};
  struct Case {
    std::vector<std::string> met;
    std::vector<bool> passedOver;
    std::vector<std::string> passedBy;
    std::vector<std::string> ahead;
  };
  // In each case met is the order the walk meets files in; the expectations give which of them it
  // passes over, which list files it went by unchecked, and which are left ahead to be checked in
  // the list's order.
  const Case cases[] = {
      // Every file in its turn, others passed over between them.
      {{"/t/0.pdf", "/t/a/1.pdf", "/t/a/9.pdf", "/t/b/x.pdf", "/t/b/y.pdf", "/t/c/2.pdf", "/t/c/3.pdf"},
       {true, false, true, false, false, false, false},
       {},
       {}},
      // A link led the walk into b as a/link: it goes past b's files at c.
      {{"/t/a/1.pdf", "/t/a/link/x.pdf", "/t/a/link/y.pdf", "/t/c/2.pdf", "/t/c/3.pdf"},
       {false, true, true, true, true},
       {"/t/b/x.pdf", "/t/b/y.pdf"},
       {"/t/c/2.pdf", "/t/c/3.pdf"}},
      // A file that is not there: gone past at the next one.
      {{"/t/a/1.pdf", "/t/b/y.pdf", "/t/c/2.pdf"},
       {false, true, true},
       {"/t/b/x.pdf"},
       {"/t/b/y.pdf", "/t/c/2.pdf", "/t/c/3.pdf"}},
      // The walk ended short of its last files.
      {{"/t/a/1.pdf", "/t/b/x.pdf"}, {false, false}, {"/t/b/y.pdf", "/t/c/2.pdf", "/t/c/3.pdf"}, {}},
  };
  for (const Case& c : cases) {
    ListWalk walk(std::make_shared<const std::vector<std::string>>(files));
    std::vector<bool> passedOver;
    for (const std::string& path : c.met) passedOver.push_back(walk.PassesOver(path));
    EXPECT_EQ(passedOver, c.passedOver) << c.met[1];
    EXPECT_EQ(walk.PassedBy(), c.passedBy) << c.met[1];
    EXPECT_EQ(walk.Ahead(), c.ahead) << c.met[1];
    // Every case checked at least its first file, /t/a/1.pdf.
    EXPECT_FALSE(walk.checkedNone());
  }
  ListWalk none(std::make_shared<const std::vector<std::string>>(files));
  // A walk whose only file is not in the list passes over it, leaves the whole list as passed by
  // and has nothing ahead.
  EXPECT_TRUE(none.PassesOver("/t/d/4.pdf"));
  EXPECT_TRUE(none.checkedNone());
  EXPECT_EQ(none.PassedBy(), files);
  EXPECT_TRUE(none.Ahead().empty());
}

// Neighbours in walk order become one walk of the folder they share; a
// folder that is not there is no walk; looked at each, a path that names no
// file is a run of its own.
TEST(SourcePlanTest, AListsStretchesInWalkOrderAreWalks) {
  testing_support::ScopedTempFolder temp;
  const fs::path root = temp.path().lexically_normal();
  for (const char* file : {"a/1.pdf", "a/2.pdf", "a/s/3.pdf", "b/4.pdf"}) {
    fs::create_directories((root / file).parent_path());
    std::ofstream(root / file) << "%PDF-1.4\n";
  }
  // Paths use the platform's separator, as the planner produces them.
  auto path = [&root](const char* relative) {
    return Utf8FromPath((root / fs::path(relative)).make_preferred());
  };
  struct Case {
    std::vector<std::string> list;
    bool lookAtEach;
    std::vector<std::pair<RunSource, std::string>> runs;
    std::vector<size_t> walked;  // files of each run, 0 for a file run
  };
  // The whole list in walk order is one walk of the root with four files, and files of a folder
  // that is not there stay file runs. A missing file among existing ones stays inside the walk
  // unless each path is looked at, and then every path becomes its own run.
  const Case cases[] = {
      {{path("a/1.pdf"), path("a/2.pdf"), path("a/s/3.pdf"), path("b/4.pdf")},
       false,
       {{RunSource::kFolder, Utf8FromPath(root)}},
       {4}},
      // Out of walk order: a new stretch.
      {{path("a/2.pdf"), path("a/1.pdf"), path("a/s/3.pdf")},
       false,
       {{RunSource::kFile, path("a/2.pdf")}, {RunSource::kFolder, path("a")}},
       {0, 2}},
      {{path("x/1.pdf"), path("x/2.pdf")},
       false,
       {{RunSource::kFile, path("x/1.pdf")}, {RunSource::kFile, path("x/2.pdf")}},
       {0, 0}},
      {{path("a/1.pdf"), path("a/gone.pdf"), path("a/s/3.pdf")},
       true,
       {{RunSource::kFile, path("a/1.pdf")},
        {RunSource::kFile, path("a/gone.pdf")},
        {RunSource::kFile, path("a/s/3.pdf")}},
       {0, 0, 0}},
      {{path("a/1.pdf"), path("a/gone.pdf"), path("a/s/3.pdf")},
       false,
       {{RunSource::kFolder, path("a")}},
       {3}},
  };
  for (const Case& c : cases) {
    SourcePlan plan;
    // The second argument, false here, would make each file a run of its own, as the last call
    // shows; the third asks for each path to be looked at.
    PlanListRuns(c.list, false, c.lookAtEach, &plan);
    ASSERT_EQ(plan.runs.size(), c.runs.size()) << c.list[1];
    ASSERT_EQ(plan.only.size(), c.runs.size());
    for (size_t i = 0; i < c.runs.size(); ++i) {
      EXPECT_EQ(plan.runs[i].source, c.runs[i].first) << c.list[1] << " " << i;
      EXPECT_EQ(plan.runs[i].path, c.runs[i].second) << c.list[1] << " " << i;
      // plan.only holds the files a folder run is limited to, and null for a file run.
      EXPECT_EQ(plan.only[i] == nullptr ? 0 : plan.only[i]->size(), c.walked[i]) << c.list[1] << " " << i;
    }
  }
  // Each file a run of its own when asked.
  SourcePlan plan;
  PlanListRuns({path("a/1.pdf"), path("a/2.pdf")}, true, false, &plan);
  EXPECT_EQ(plan.runs.size(), 2u);
}

TEST(SourcePlanTest, AListComesWhereItWasGiven) {
  testing_support::ScopedTempFolder temp;
  const fs::path list = temp.path() / "list.txt";
  // b.pdf is relative and is made absolute against the current directory, not the list's folder,
  // as the expected paths show.
  std::ofstream(list, std::ios::binary) << "b.pdf\n" << (temp.path() / "a.pdf").string() << "\n";
  RunRequest options;
  options.sources = {{RunSource::kFile, "/first.pdf"}, {RunSource::kFile, "/last.pdf"}};
  options.filesFrom = list.string();
  // filesFromAt 1 puts the list's files between the first and the second given source.
  options.filesFromAt = 1;
  SourcePlan plan;
  std::string error;
  ASSERT_TRUE(PlanSources(options, &plan, &error)) << error;
  std::vector<std::string> paths;
  for (const RunSourceChoice& run : plan.runs) paths.push_back(run.path);
  EXPECT_EQ(paths, (std::vector<std::string>{"/first.pdf", fs::absolute("b.pdf").lexically_normal().string(),
                                             (temp.path() / "a.pdf").string(), "/last.pdf"}));
  // Three sources are described: the two files and the list itself, not its entries.
  ASSERT_EQ(plan.described.size(), 3u);
  EXPECT_EQ(plan.described[1].kind, reports::SourceKind::kList);
  EXPECT_EQ(plan.described[1].path, list.string());

  // A list that cannot be read makes the whole plan fail.
  options.filesFrom = (temp.path() / "missing.txt").string();
  EXPECT_FALSE(PlanSources(options, &plan, &error));
  EXPECT_NE(error.find("cannot read the list of files"), std::string::npos) << error;
}

}  // namespace
}  // namespace host
