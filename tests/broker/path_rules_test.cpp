/*
 * Unit tests for the helpers the broker's path and key checks are built from. They cover verdict
 * text, separator normalization and ASCII-only lower-casing, dot-dot detection in its literal and
 * trimmed forms, absolute-path recognition, extensions, folder containment and device names. They
 * also cover CheckedPath, which keeps one text in raw, normalized, lower-case and case-folded
 * forms. Where Windows and POSIX differ, each case carries both answers and
 * policytest::Paths().windows chooses one. Failure messages print the input through Printable.
 */
#include "broker/path_rules.h"

#include <gtest/gtest.h>

#include "broker/path_escape.h"
#include "broker/verdict.h"
#include "tests/broker/policy_paths.h"

namespace broker {
namespace {

using policytest::Printable;

TEST(VerdictTextTest, KnownAndUnknownValues) {
  EXPECT_EQ(VerdictText(VerdictAllow), "allow");
  EXPECT_EQ(VerdictText(VerdictUnknownHive), "denied: unknown hive");
  EXPECT_EQ(VerdictText(VerdictOutsideSubtree), "denied: outside Vantrel subtree");
  EXPECT_EQ(VerdictText(VerdictMalformed), "denied: malformed key");
  EXPECT_EQ(VerdictText(VerdictReadOnlyHive), "denied: write to read-only hive");
  // Values outside the named verdicts, here 5 and the all-ones value, are expected to fall back to
  // the bare "denied" text.
  EXPECT_EQ(VerdictText(5), "denied");
  EXPECT_EQ(VerdictText(0xFFFFFFFFu), "denied");
}

TEST(NormalizePathTest, Table) {
  // Each pair is input then expected output: both separator kinds become a single backslash, runs
  // of separators collapse, and leading and trailing ones are dropped. That is why "\\\\?\\C:\\x"
  // loses its prefix backslashes and keeps "?\\C:\\x".
  const std::pair<std::u16string_view, std::u16string_view> cases[] = {
      {u"//Software/Vantrel\\\\x/", u"Software\\Vantrel\\x"},
      {u"", u""},
      {u"/", u""},
      {u"\\/\\/", u""},
      {u"a", u"a"},
      {u"a/", u"a"},
      {u"C:/x//y\\/z", u"C:\\x\\y\\z"},
      {u"\\\\?\\C:\\x", u"?\\C:\\x"},
      {u"a\\.\\b", u"a\\.\\b"},  // dots are left alone
  };
  // The cases are checked one by one, and a failure prints the input through Printable so
  // separators stay visible.
  for (const auto& [in, out] : cases) EXPECT_EQ(NormalizePath(in), out) << Printable(in);
}

TEST(AsciiLowerTest, OnlyAsciiLettersChange) {
  // Only A to Z shift; '@', '[', '`' and '{' sit just outside the two letter ranges and must stay
  // as they are.
  EXPECT_EQ(AsciiLower(u"AZaz09@[`{"), u"azaz09@[`{");
  EXPECT_EQ(AsciiLower(u"\u00C4\u0130K\u212A"), u"\u00C4\u0130k\u212A");  // no Unicode folding
  EXPECT_EQ(AsciiLower(u""), u"");
}

TEST(HasDotDotTest, Table) {
  // A match needs ".." to be a whole backslash-delimited component, so forward slashes, extra dots
  // or a trailing space give false here, unlike HasDotDotForm further down.
  const std::pair<std::u16string_view, bool> cases[] = {
      {u"..", true},         {u"a\\..\\b", true},   {u"..\\a", true}, {u"a\\..", true},
      {u"\\..", true},       {u".", false},         {u"...", false},  {u"a..b", false},
      {u"a\\...\\b", false}, {u"a\\.. \\b", false},  // the literal patterns only
      {u"..a", false},       {u"a..", false},       {u"", false},     {u"a/../b", false},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(HasDotDot(in), out) << Printable(in);
}

TEST(IsAbsolutePathTest, PlatformForms) {
  // Each case holds the answer for both platforms, because a drive letter makes a path absolute
  // only on Windows and a single leading slash only on POSIX.
  struct Case {
    std::u16string_view text;
    bool windows;
    bool posix;
  };
  // A double leading separator counts on both platforms, a drive letter needs a separator after
  // its colon, and a non-ASCII letter before the colon is not a drive.
  const Case cases[] = {
      {u"C:\\x", true, false},       {u"c:/", true, false}, {u"1:\\x", false, false},
      {u"C:x", false, false},        {u"C:", false, false}, {u"\\\\srv\\s", true, false},
      {u"//srv", true, true},        {u"/x", false, true},  {u"/", false, true},
      {u"\\x", false, false},        {u"", false, false},   {u"x", false, false},
      {u"\u00C4:\\x", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsAbsolutePath(c.text), policytest::Paths().windows ? c.windows : c.posix) << Printable(c.text);
  }
}

TEST(IsPlainAbsolutePathTest, PlatformForms) {
  struct Case {
    std::u16string_view text;
    bool windows;
    bool posix;
  };
  // Plain here means absolute without any prefix such as "\\\\?\\" or "\\\\.\\" and without a
  // colon past the drive position, so prefixed forms and stream suffixes fail on both platforms.
  const Case cases[] = {
      {u"D:\\out\\img.png", true, false},
      {u"\\\\?\\D:\\out\\img.png", false, false},
      {u"\\\\.\\D:\\x", false, false},
      {u"//?/D:/x", false, false},
      {u"\\\\?\\UNC\\srv\\s", false, false},
      {u"D:\\out\\img.png:stream", false, false},
      {u"\\\\srv\\share\\x", true, false},
      {u"\\\\C:\\x", false, false},  // a colon past the start
      {u"/d/x", false, true},
      {u"/d/x:y", false, false},
      {u"//./x", false, false},
      {u"///x", true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsPlainAbsolutePath(c.text), policytest::Paths().windows ? c.windows : c.posix)
        << Printable(c.text);
  }
}

TEST(ExtensionOfTest, Table) {
  // The extension starts at the last dot, but a dot before the last backslash does not count. A
  // forward slash is not a separator for this helper, so "a.b/c" yields ".b/c".
  const std::pair<std::u16string_view, std::u16string_view> cases[] = {
      {u"a\\b.png", u".png"},   {u"a.b\\c", u""}, {u"abc", u""},       {u"a.", u"."}, {u".png", u".png"},
      {u"a\\b.tar.gz", u".gz"}, {u"", u""},       {u"a.b/c", u".b/c"},  // only '\' counts
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(ExtensionOf(in), out) << Printable(in);
}

TEST(IsWithinTest, Table) {
  struct Case {
    std::u16string_view path, folder;
    bool within;
  };
  // A path is within a folder when it equals the folder or continues it with a backslash, so
  // "c:\\tx" shares the prefix but fails. An empty folder holds only the empty path.
  const Case cases[] = {
      {u"c:\\t", u"c:\\t", true},
      {u"c:\\t\\x", u"c:\\t", true},
      {u"c:\\tx", u"c:\\t", false},
      {u"c:\\", u"c:\\t", false},
      {u"", u"", true},
      {u"x", u"", false},
      {u"c:\\t\\x", u"c:\\t\\", false},  // normalized folders never end in a separator
  };
  for (const auto& c : cases) EXPECT_EQ(IsWithin(c.path, c.folder), c.within) << Printable(c.path);
}

TEST(EndsWithPdfTest, Table) {
  EXPECT_TRUE(EndsWithPdf(u"a.pdf"));
  // A bare ".pdf" has no name in front of the extension and is rejected, as are trailing spaces
  // and the empty string.
  EXPECT_FALSE(EndsWithPdf(u".pdf"));
  EXPECT_FALSE(EndsWithPdf(u"a.PDF"));  // callers lower-case first
  EXPECT_FALSE(EndsWithPdf(u"a.pdf "));
  EXPECT_FALSE(EndsWithPdf(u""));
}

// Each form made once from the text as received; folder names fold case
// only where the platform's names do.
TEST(CheckedPathTest, FormsOfOneText) {
  // The input mixes both separators, doubles one and ends with one, and has capitals, so each
  // stored form shows a different step.
  const std::u16string text = u"//Temp/Sub\\B.PDF/";
  const CheckedPath path(text);
  EXPECT_EQ(path.raw, text);
  EXPECT_EQ(path.normalized, u"Temp\\Sub\\B.PDF");
  EXPECT_EQ(path.lower, u"temp\\sub\\b.pdf");
  // The folded form equals the lower-case one on Windows and the normalized one elsewhere, so
  // folder comparisons follow the platform's case rules.
  EXPECT_EQ(path.folded, policytest::Paths().windows ? path.lower : path.normalized);
  EXPECT_EQ(FolderForm(u"Temp\\Sub"), policytest::Paths().windows ? u"temp\\sub" : u"Temp\\Sub");
}

TEST(CheckedPathTest, BelowAFolderAndOpeningElsewhere) {
  // LiesBelow is strict: the folder itself does not lie below itself, and the capitalized path
  // matches only where case is folded.
  const CheckedPath folder(u"c:\\t");
  EXPECT_TRUE(LiesBelow(CheckedPath(u"c:\\t\\x"), folder));
  EXPECT_FALSE(LiesBelow(CheckedPath(u"c:\\t"), folder));
  EXPECT_FALSE(LiesBelow(CheckedPath(u"c:\\tx"), folder));
  EXPECT_EQ(LiesBelow(CheckedPath(u"C:\\T\\x"), folder), policytest::Paths().windows);
  EXPECT_FALSE(OpensElsewhere(CheckedPath(u"c:\\t\\x"), folder));
  // A leading backslash before the drive, or a device name under the folder, counts as opening
  // somewhere other than the compared text.
  EXPECT_TRUE(OpensElsewhere(CheckedPath(u"\\c:\\t\\x"), folder));
  EXPECT_TRUE(OpensElsewhere(CheckedPath(u"c:\\t\\nul.pdf"), folder));
  // Only what lies below the folder is looked at for devices.
  EXPECT_FALSE(OpensElsewhere(CheckedPath(u"c:\\con\\x"), CheckedPath(u"c:\\con")));
  EXPECT_TRUE(NamesDevice(CheckedPath(u"c:\\con\\x")));
  // ClimbsOut catches ".." followed by a space and ".." between forward slashes, both of which
  // HasDotDot reports as false.
  EXPECT_TRUE(ClimbsOut(CheckedPath(u"c:\\t\\.. \\x")));
  EXPECT_TRUE(ClimbsOut(CheckedPath(u"c:/t/../x")));
  EXPECT_FALSE(ClimbsOut(CheckedPath(u"c:\\t\\.x")));
}

TEST(HasDotDotFormTest, Table) {
  // A component made only of dots and spaces with at least two dots counts as a dot-dot form. One
  // dot with a space, a lone space, or dots next to letters do not.
  const std::pair<std::u16string_view, bool> cases[] = {
      {u"a\\..\\b", true}, {u"a\\.. \\b", true}, {u"a\\..  .", true}, {u"...", true},
      {u". .", true},      {u"a\\. \\b", false}, {u"a\\.\\b", false}, {u"a\\..b", false},
      {u"b..", false},     {u"", false},         {u"a\\ \\b", false}, {u"..x", false},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(HasDotDotForm(in), out) << Printable(in);
}

TEST(LeadingSeparatorsTest, Table) {
  // Both '/' and '\\' are counted from the start, stopping at the first other character; a drive
  // path and the empty string give zero.
  EXPECT_EQ(LeadingSeparators(u"C:\\x"), 0u);
  EXPECT_EQ(LeadingSeparators(u"/x"), 1u);
  EXPECT_EQ(LeadingSeparators(u"\\/\\x"), 3u);
  EXPECT_EQ(LeadingSeparators(u"//"), 2u);
  EXPECT_EQ(LeadingSeparators(u""), 0u);
}

TEST(HasDeviceComponentTest, Table) {
  // Matches are case-insensitive and may come from any component, with the extension and trailing
  // spaces ignored. COM and LPT accept digits 1 to 9 and the superscripts one and three. COM0,
  // COM10, superscript four, a longer name, a bare "lpt" or a leading space do not match.
  const std::pair<std::u16string_view, bool> cases[] = {
      {u"c:\\t\\con", true},        {u"c:\\t\\nul.pdf", true},       {u"c:\\t\\aux.x.pdf", true},
      {u"c:\\t\\prn  .txt", true},  {u"c:\\t\\com9", true},          {u"c:\\t\\lpt1.", true},
      {u"c:\\t\\com\u00B9", true},  {u"c:\\t\\lpt\u00B3.png", true}, {u"c:\\t\\conin$", true},
      {u"c:\\t\\conout$.x", true},  {u"c:\\nul\\x", true},           {u"c:\\t\\com0", false},
      {u"c:\\t\\com10", false},     {u"c:\\t\\console", false},      {u"c:\\t\\ con", false},
      {u"c:\\t\\com\u2074", false}, {u"c:\\t\\lpt", false},          {u"", false},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(HasDeviceComponent(in), out) << Printable(in);
}

}  // namespace
}  // namespace broker
