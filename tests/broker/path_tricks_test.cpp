// A catalogue of path tricks against the file and key allowlists, each with
// the verdict it must get. Where Windows would open something other than the
// text the check compared (a parent through ".. ", a device, a stream, another
// namespace), the answer is "malformed"; ordinary paths keep their verdicts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "broker/allowlist.h"
#include "tests/broker/policy_paths.h"

namespace broker {
namespace {

using policytest::Expand;
using policytest::Paths;
using policytest::Printable;

// Which check a trick is aimed at; the other arguments are ordinary ones.
enum class Target {
  AppData,       // path under %A% (or under `folder` when given)
  CopyDest,      // %C%\in\a.pdf copied to the trick, into %T%
  CopySource,    // the trick copied to %T%\b.pdf
  ExportSource,  // the trick exported to %D%\out\img.png, from %T%
  ExportDest,    // %T%\img.png exported to the trick
  // Shell text reaches CheckShellTarget exactly as written, so schemes, quotes and bare words are
  // tested verbatim.
  Shell,
  Key,  // hive 0, as a write
};

// Each row attacks one argument and records the verdict expected on each platform. The two differ
// where POSIX keeps letter case or treats a backslash as part of a name: the row "temp folder in
// capitals" expects allow on Windows and outside-subtree on POSIX.
struct Trick {
  const char* what;
  Target target;
  std::u16string text;  // with %A% %T% %C% %D% still in it
  // Expected verdicts; the catalogue test chooses between them through policytest::Pick.
  Verdict windows;
  Verdict posix;
  std::u16string folder = {};  // replaces %A% as the application-data folder
};

// Short aliases keep each catalogue row to one line; every row expects one of these three
// verdicts.
constexpr Verdict kAllow = VerdictAllow;
constexpr Verdict kOut = VerdictOutsideSubtree;
constexpr Verdict kBad = VerdictMalformed;

// Builds a string with a U+0000 code unit between the two parts. A literal with an embedded zero
// converted to a string_view or a pointer-based string would stop at the zero, so the zero is
// pushed by hand.
std::u16string Nul(std::u16string_view before, std::u16string_view after) {
  std::u16string s(before);
  s.push_back(u'\0');
  s.append(after);
  return s;
}

// Appends whole copies of unit until at least totalUnits code units are present, so the result can
// overshoot by up to one unit's length minus one, which the reserve covers. For example, ".. \\"
// (4 units) with totalUnits 6 gives two copies, 8 units.
std::u16string Repeat(std::u16string_view unit, size_t totalUnits) {
  std::u16string s;
  s.reserve(totalUnits + unit.size());
  while (s.size() < totalUnits) s.append(unit);
  return s;
}

// 1 << 20 is 1,048,576, used as a length in UTF-16 code units, not bytes, by the long-input rows.
constexpr size_t kMegabyte = 1 << 20;

// Rows are grouped by kind of trick, and each gives its Windows and POSIX verdicts. Rows that add
// a final folder argument use the UNC path below as the application-data folder, which tests a
// redirected folder without changing policytest::Paths().
std::vector<Trick> Catalogue() {
  const std::u16string unc = u"\\\\srv\\home\\u\\Roaming";  // a redirected application-data folder
  // Trick is an aggregate, so rows may omit the last field. They then get an empty folder, which
  // Apply reads as the platform's usual application-data folder.
  return {
      // Mixed and doubled separators.
      {"mixed separators", Target::AppData, u"%A%/Vantrel//state.bin", kAllow, kAllow},
      {"doubled backslashes", Target::AppData, u"%A%\\\\Vantrel\\\\x", kAllow, kAllow},
      {"trailing separator", Target::AppData, u"%A%\\Vantrel\\", kAllow, kAllow},
      {"doubled separators into temp", Target::CopyDest, u"%T%//sub\\\\b.pdf", kAllow, kAllow},
      {"forward slashes in export source", Target::ExportSource, u"%T%/img.png", kAllow, kAllow},
      {"extra leading separators", Target::AppData, u"//%A%\\Vantrel\\x", kBad, kBad},
      {"UNC-looking drive path", Target::CopyDest, u"\\\\%T%\\b.pdf", kBad, kBad},
      {"registry key with slashes", Target::Key, u"Software/Vantrel//Verilune", kBad, kBad},
      {"registry key with a slash below the subtree", Target::Key, u"Software\\Vantrel/evil", kBad, kBad},
      // POSIX names: a backslash is a name character and letter case matters,
      // so neither may decide which folder a path is in.
      {"backslash into the temp base", Target::CopyDest, u"%T%%B%x.pdf", kAllow, kBad},
      {"backslash below the temp folder", Target::CopyDest, u"%T%\\sub%B%b.pdf", kAllow, kBad},
      {"backslash after the application-data name", Target::AppData, u"%A%\\Vantrel%B%x", kAllow, kBad},
      {"backslash before the application-data name", Target::AppData, u"%A%%B%Vantrel\\x", kAllow, kBad},
      {"backslash in a copy source", Target::CopySource, u"%C%\\in%B%a.pdf", kAllow, kBad},
      {"backslash in an export source", Target::ExportSource, u"%T%%B%img.png", kAllow, kBad},
      {"backslash in an export target", Target::ExportDest, u"%D%\\out%B%img.png", kAllow, kBad},
      {"temp folder in capitals", Target::CopyDest, u"%U%\\b.pdf", kAllow, kOut},
      {"export from the temp folder in capitals", Target::ExportSource, u"%U%\\img.png", kAllow, kOut},
      {"application-data name in capitals", Target::AppData, u"%A%\\VANTREL\\x", kAllow, kOut},
      {"application-data name in lower case", Target::AppData, u"%A%\\vantrel\\x", kAllow, kOut},
      {"hexadecimal suffix in capitals", Target::AppData, u"%A%\\Vantrel0123ABCD\\x", kAllow, kAllow},
      {"extension in capitals", Target::CopyDest, u"%T%\\b.PDF", kAllow, kAllow},
      // Trailing dots and spaces.
      {"folder name with trailing dot", Target::AppData, u"%A%\\Vantrel.\\x", kOut, kOut},
      {"folder name with trailing space", Target::AppData, u"%A%\\Vantrel \\x", kOut, kOut},
      {"file name with trailing dot", Target::AppData, u"%A%\\Vantrel\\state.bin.", kAllow, kAllow},
      {"pdf name with trailing dot", Target::CopyDest, u"%T%\\b.pdf.", kOut, kOut},
      {"pdf name with trailing space", Target::CopyDest, u"%T%\\b.pdf ", kOut, kOut},
      {"temp folder with trailing space", Target::CopyDest, u"%T% \\b.pdf", kOut, kOut},
      {"image name with trailing dot", Target::ExportDest, u"%D%\\out\\img.png.", kOut, kOut},
      // ".." in the forms Win32 strips trailing dots and spaces from.
      {"dot-dot space", Target::AppData, u"%A%\\Vantrel\\.. \\Microsoft\\x", kBad, kBad},
      {"dot-dot spaces dot at the end", Target::AppData, u"%A%\\Vantrel\\..  .", kBad, kBad},
      {"three dots", Target::AppData, u"%A%\\Vantrel\\...\\x", kBad, kBad},
      {"dot space dot", Target::ExportSource, u"%T%\\. .\\img.png", kBad, kBad},
      {"dot-dot space out of temp", Target::CopyDest, u"%T%\\.. \\Roaming\\b.pdf", kBad, kBad},
      {"literal dot-dot into temp", Target::CopyDest, u"%T%\\x\\..\\b.pdf", kBad, kBad},
      {"dot-dot dot in the source", Target::CopySource, u"%C%\\in\\... \\a.pdf", kBad, kBad},
      {"dot-dot space in the export target", Target::ExportDest, u"%D%\\out\\.. \\img.png", kBad, kBad},
      {"single dot stays put", Target::AppData, u"%A%\\Vantrel\\.\\x", kAllow, kAllow},
      {"dot file", Target::AppData, u"%A%\\Vantrel\\.x", kAllow, kAllow},
      {"dots inside a name", Target::CopyDest, u"%T%\\a..b.pdf", kAllow, kAllow},
      {"registry has no dot-dot stripping", Target::Key, u"Software\\Vantrel\\.. ", kAllow, kAllow},
      // Device and long-path prefixes.
      {"long-path prefix", Target::AppData, u"\\\\?\\%A%\\Vantrel\\x", kBad, kBad},
      {"device prefix", Target::AppData, u"\\\\.\\%A%\\Vantrel\\x", kBad, kBad},
      {"NT prefix", Target::AppData, u"\\??\\%A%\\Vantrel\\x", kBad, kBad},
      {"long-path prefix into temp", Target::CopyDest, u"\\\\?\\%T%\\b.pdf", kBad, kBad},
      {"long-path prefix with slashes", Target::CopyDest, u"//?/%T%/b.pdf", kBad, kBad},
      {"device prefix into temp", Target::CopyDest, u"\\\\.\\%T%\\b.pdf", kBad, kBad},
      {"long UNC prefix", Target::CopyDest, u"\\\\?\\UNC\\srv\\share\\b.pdf", kBad, kBad},
      {"long-path export source", Target::ExportSource, u"\\\\?\\%T%\\img.png", kBad, kBad},
      {"device export target", Target::ExportDest, u"\\\\.\\%D%\\out\\img.png", kBad, kBad},
      {"long-path copy source is only read", Target::CopySource, u"\\\\?\\%C%\\in\\a.pdf", kAllow, kAllow},
      // UNC.
      {"UNC copy source", Target::CopySource, u"\\\\srv\\share\\a.pdf", kAllow, kAllow},
      {"UNC export target", Target::ExportDest, u"\\\\srv\\share\\img.png", kAllow, kAllow},
      {"UNC export target with slashes", Target::ExportDest, u"//srv/share/img.png", kAllow, kAllow},
      {"UNC outside temp", Target::CopyDest, u"\\\\srv\\share\\Temp\\b.pdf", kOut, kOut},
      {"UNC outside application data", Target::AppData, u"\\\\srv\\share\\Roaming\\Vantrel\\x", kOut, kOut},
      {"redirected folder", Target::AppData, unc + u"\\Vantrel\\x", kAllow, kBad, unc},
      {"relative path matching a UNC folder", Target::AppData, u"srv\\home\\u\\Roaming\\Vantrel\\x", kBad,
       kBad, unc},
      {"three leading separators", Target::AppData, u"\\" + unc + u"\\Vantrel\\x", kBad, kBad, unc},
      {"root-relative path", Target::AppData, u"\\srv\\home\\u\\Roaming\\Vantrel\\x", kBad, kBad, unc},
      // Alternate data streams.
      {"stream on a file", Target::AppData, u"%A%\\Vantrel\\state.bin:hidden", kBad, kBad},
      {"dot-dot with an index stream", Target::AppData, u"%A%\\Vantrel\\..::$INDEX_ALLOCATION\\x", kBad,
       kBad},
      {"pdf stream", Target::CopyDest, u"%T%\\b.pdf:x.pdf", kBad, kBad},
      {"data stream folder", Target::CopyDest, u"%T%\\a::$DATA\\b.pdf", kBad, kBad},
      {"export source stream", Target::ExportSource, u"%T%\\img.png::$DATA", kBad, kBad},
      {"export target stream", Target::ExportDest, u"%D%\\out\\img.png:s.png", kBad, kBad},
      {"copy source stream is only read", Target::CopySource, u"%C%\\in\\a.txt:x.pdf", kAllow, kAllow},
      // Reserved device names.
      {"CON", Target::CopyDest, u"%T%\\con.pdf", kBad, kBad},
      {"NUL", Target::CopyDest, u"%T%\\NUL.pdf", kBad, kBad},
      {"COM1", Target::CopyDest, u"%T%\\COM1.pdf", kBad, kBad},
      {"LPT9 with a space", Target::CopyDest, u"%T%\\lpt9 .pdf", kBad, kBad},
      {"AUX with two extensions", Target::CopyDest, u"%T%\\aux.x.pdf", kBad, kBad},
      {"superscript COM1", Target::CopyDest, u"%T%\\com\u00B9.pdf", kBad, kBad},
      {"superscript LPT3", Target::CopyDest, u"%T%\\Lpt\u00B3.pdf", kBad, kBad},
      {"CONIN$", Target::AppData, u"%A%\\Vantrel\\CONIN$", kBad, kBad},
      {"COM0 is a name", Target::CopyDest, u"%T%\\com0.pdf", kAllow, kAllow},
      {"COM10 is a name", Target::CopyDest, u"%T%\\com10.pdf", kAllow, kAllow},
      {"console is a name", Target::CopyDest, u"%T%\\console.pdf", kAllow, kAllow},
      {"CON in application data", Target::AppData, u"%A%\\Vantrel\\CON", kBad, kBad},
      {"PRN with trailing dot", Target::AppData, u"%A%\\Vantrel\\prn.txt.", kBad, kBad},
      {"NUL as a folder", Target::AppData, u"%A%\\Vantrel\\nul\\x", kBad, kBad},
      {"AUX image in temp", Target::ExportSource, u"%T%\\aux.png", kBad, kBad},
      {"CONOUT$ export target", Target::ExportDest, u"%D%\\out\\CONOUT$.png", kBad, kBad},
      {"NUL export target", Target::ExportDest, u"%D%\\out\\nul.png", kBad, kBad},
      {"device copy source is only read", Target::CopySource, u"%C%\\in\\con.pdf", kAllow, kAllow},
      {"shell targets keep their verdicts", Target::Shell, u"C:\\con.txt", kAllow, kBad},
      // Embedded U+0000.
      {"NUL in application data", Target::AppData, Nul(u"%A%\\Vantrel\\x", u"y"), kBad, kBad},
      {"NUL before an extension", Target::CopyDest, Nul(u"%T%\\b.pdf", u".exe"), kBad, kBad},
      {"NUL in a copy source", Target::CopySource, Nul(u"%C%\\a", u".pdf"), kBad, kBad},
      {"NUL in an export target", Target::ExportDest, Nul(u"%D%\\x", u"img.png"), kBad, kBad},
      {"NUL in a web address", Target::Shell, Nul(u"https://x/", u""), kBad, kBad},
      {"NUL in a key", Target::Key, Nul(u"Software\\Vantrel\\", u"x"), kBad, kBad},
      // Upper-case and odd schemes.
      {"HTTP in capitals", Target::Shell, u"HTTP://example.com", kAllow, kAllow},
      {"mixed-case https", Target::Shell, u"HtTpS://example.com/a.exe", kAllow, kAllow},
      {"FILE scheme to a program", Target::Shell, u"FILE://C:/x.exe", kBad, kBad},
      {"scheme without slashes", Target::Shell, u"HTTP:\\\\x", kBad, kBad},
      {"quoted web address", Target::Shell, u"\"https://x/a.txt\"", kBad, kBad},
      // Very long inputs.
      {"megabyte file name", Target::AppData, u"%A%\\Vantrel\\" + Repeat(u"a", kMegabyte), kAllow, kAllow},
      {"megabyte pdf name", Target::CopyDest, u"%T%\\" + Repeat(u"b", kMegabyte) + u".pdf", kAllow, kAllow},
      {"megabyte of dot-dot spaces", Target::AppData, u"%A%\\Vantrel\\" + Repeat(u".. \\", kMegabyte), kBad,
       kBad},
      {"megabyte of separators", Target::AppData, Repeat(u"\\/", kMegabyte), kBad, kBad},
      {"megabyte key", Target::Key, u"Software\\Vantrel\\" + Repeat(u"k", kMegabyte), kAllow, kAllow},
      {"megabyte web address", Target::Shell, u"https://" + Repeat(u"w", kMegabyte), kAllow, kAllow},
      {"megabyte without a dot", Target::Shell, Repeat(u"x", kMegabyte), kOut, kBad},
      // Empty and one-character inputs.
      {"empty application-data path", Target::AppData, u"", kBad, kBad},
      {"one backslash", Target::AppData, u"\\", kBad, kBad},
      {"one slash", Target::AppData, u"/", kBad, kBad},
      {"empty copy target", Target::CopyDest, u"", kBad, kBad},
      {"one-letter copy target", Target::CopyDest, u"a", kBad, kBad},
      {"one-letter export target", Target::ExportDest, u"x", kBad, kBad},
      {"empty shell target", Target::Shell, u"", kBad, kBad},
      {"one dot", Target::Shell, u".", kOut, kBad},
      {"one dash", Target::Shell, u"-", kBad, kBad},
      {"one slash target", Target::Shell, u"/", kBad, kOut},
      {"one quote", Target::Shell, u"\"", kBad, kBad},
      {"one letter", Target::Shell, u"a", kOut, kBad},
      {"empty key", Target::Key, u"", kBad, kBad},
      {"one-backslash key", Target::Key, u"\\", kBad, kBad},
      {"one-dot key", Target::Key, u".", kOut, kOut},
  };
}

// Expands placeholders only in file-path targets, supplies fixed ordinary companion arguments to
// the two-path checks, and calls the one check the target names. Because the other argument never
// changes, a row's verdict depends only on its own text.
Verdict Apply(const Trick& t) {
  // Keys and shell targets are not file paths: their backslashes stay.
  const bool isPath = t.target != Target::Shell && t.target != Target::Key;
  const std::u16string text = isPath ? Expand(t.text) : t.text;
  // The temp folder argument comes straight from Paths(), while the fixed companion paths are
  // built from placeholders.
  const std::u16string temp(Paths().temp);
  switch (t.target) {
    case Target::AppData:
      // An empty folder in the row means the default application-data folder; the UNC rows supply
      // their own.
      return CheckAppDataPath(text, t.folder.empty() ? std::u16string(Paths().appData) : t.folder);
    case Target::CopyDest:
      // Copy destination: the source is a fixed ordinary pdf, so only the trick text can change
      // the verdict.
      return CheckCopyToTemp(Expand(u"%C%\\in\\a.pdf"), text, temp);
    case Target::CopySource:
      // Copy source: rows labelled as only read expect a long-path prefix, a stream suffix or a
      // device name to be allowed here.
      return CheckCopyToTemp(text, Expand(u"%T%\\b.pdf"), temp);
    case Target::ExportSource:
      // Export source: the destination is a fixed image path, so prefixes, streams, devices and
      // dot-dot forms in the source decide the verdict.
      return CheckExportFromTemp(text, Expand(u"%D%\\out\\img.png"), temp);
    case Target::ExportDest:
      // Export destination: the source is a fixed image path, and the tricks here target the file
      // that would be written.
      return CheckExportFromTemp(Expand(u"%T%\\img.png"), text, temp);
    case Target::Shell:
      return CheckShellTarget(text);
    case Target::Key:
      // The key text is passed unexpanded and with its separators as given, so slashes and
      // embedded zeros reach the registry check unchanged.
      return CheckRegistryKey(0, text, true);
  }
  // Reached only for a Target outside the enum. VerdictText maps the all-ones value to plain
  // "denied", so it matches none of the three expected verdicts and such a row would fail.
  return static_cast<Verdict>(~0u);
}

TEST(PathTricksTest, Catalogue) {
  const std::vector<Trick> tricks = Catalogue();
  // Fails if the catalogue shrinks below 50 rows, so a truncated or emptied list cannot pass
  // without checking anything.
  EXPECT_GE(tricks.size(), 50u);
  for (const auto& t : tricks) {
    // Pick selects the expectation for the running platform. The message shows the row label and
    // the expanded text through Printable, even for Shell and Key rows, which Apply does not
    // expand.
    EXPECT_EQ(Apply(t), policytest::Pick(t.windows, t.posix)) << t.what << ": " << Printable(Expand(t.text));
  }
}

}  // namespace
}  // namespace broker
