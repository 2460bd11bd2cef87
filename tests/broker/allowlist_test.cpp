// The allowlists on the cases their rules were written around, and the
// ordinary requests the plug-in makes.
#include "broker/allowlist.h"

#include <gtest/gtest.h>

#include "tests/broker/policy_paths.h"

namespace broker {
namespace {

using policytest::Expand;
using policytest::Pick;
using policytest::Printable;

// One registry request: the hive number, the key text, whether it writes, and the verdict
// CheckRegistryKey must return.
struct KeyCase {
  int32_t hive;
  // A view, so a key can carry an embedded NUL through an explicit length: 18 keeps the NUL and
  // the x after the sixteen-character key.
  std::u16string_view key;
  bool isWrite;
  Verdict expected;
};

// The table fixes these rules. Keys compare without regard to case, so the upper-case key passes.
// Leading, trailing and doubled backslashes collapse. Any '..' component, any '/' and any NUL is
// Malformed. Malformed input is judged before the hive, so hive 5 with a NUL key gives Malformed
// rather than UnknownHive.
TEST(CheckRegistryKeyTest, Table) {
  // Hive 0 accepts the subtree with or without the Software prefix. Hive 1 needs Software or
  // Software\\Wow6432Node in front and answers every write with ReadOnlyHive, even for a key
  // outside the subtree. Prefixes match whole components only, so X-suffixed names fall outside.
  // Hives 2 and -1 give UnknownHive.
  const KeyCase cases[] = {
      {0, u"Software\\Vantrel", false, VerdictAllow},
      {0, u"Software\\VantrelX", false, VerdictOutsideSubtree},
      {0, u"Software\\Vantrel\\..\\Microsoft", false, VerdictMalformed},
      // The registry keeps '/' in a name: this key is "Software//Vantrel" and
      // the like, beside the subtree.
      {0, u"\\\\Software//Vantrel\\\\Verilune\\\\", false, VerdictMalformed},
      {0, u"Software\\Vantrel/evil", true, VerdictMalformed},
      {0, u"\\\\Software\\\\Vantrel\\\\Verilune\\\\", false, VerdictAllow},
      {0, u"Vantrel\\Settings", false, VerdictAllow},
      {1, u"Vantrel\\Settings", false, VerdictOutsideSubtree},
      {1, u"Software\\Wow6432Node\\Vantrel", false, VerdictAllow},
      {1, u"Software\\Wow6432Node\\Vantrel", true, VerdictReadOnlyHive},
      {2, u"Software\\Vantrel", false, VerdictUnknownHive},
      {2, u"", false, VerdictMalformed},
      // The settings key the plug-in uses, written as it writes it.
      {0, u"Software\\Vantrel\\VANTVerilune.INI\\Verilune", true, VerdictAllow},
      {0, u"SOFTWARE\\VANTREL", true, VerdictAllow},
      {0, u"Software", false, VerdictOutsideSubtree},
      {0, u"Software\\Microsoft\\Windows", true, VerdictOutsideSubtree},
      {1, u"Software\\Vantrel\\x", false, VerdictAllow},
      {1, u"Vantrel", true, VerdictReadOnlyHive},  // any write to the machine hive
      {1, u"Software\\Wow6432NodeX\\Vantrel", false, VerdictOutsideSubtree},
      {-1, u"Software\\Vantrel", false, VerdictUnknownHive},
      {0, u"Software\\Vantrel\\..", false, VerdictMalformed},
      {0, u"..\\Software\\Vantrel", false, VerdictMalformed},
      {0, u"//", false, VerdictMalformed},  // empty once normalized
      {0, std::u16string_view(u"Software\\Vantrel\0x", 18), false, VerdictMalformed},
      {5, std::u16string_view(u"a\0", 2), true, VerdictMalformed},  // malformed before the hive test
  };
  // Each failure reports the hive, the key through Printable and the access kind, so the row can
  // be found.
  for (const auto& c : cases) {
    EXPECT_EQ(CheckRegistryKey(c.hive, c.key, c.isWrite), c.expected)
        << "hive " << c.hive << " key " << Printable(c.key) << (c.isWrite ? " write" : " read");
  }
}

// One path with its expected verdict on Windows and on POSIX; the two differ only where the
// platforms' path rules do.
struct PathCase {
  std::u16string_view path;
  Verdict windows;
  Verdict posix;
};

// Only a direct child of the app-data folder counts. Its name must be the bare prefix, or the
// prefix followed by exactly eight hexadecimal digits: 0123abcd passes, while 0123abcg, 01 and
// 0123abcd0 do not. The match ignores case on Windows and is exact on POSIX.
TEST(CheckAppDataPathTest, Table) {
  // The folder itself, a sibling whose name starts with the folder's name, and any other root are
  // OutsideSubtree; a '..' anywhere is Malformed.
  const PathCase cases[] = {
      {u"%A%\\Vantrel0123abcd\\state.bin", VerdictAllow, VerdictAllow},
      {u"%A%\\Vantrel0123abcg\\x", VerdictOutsideSubtree, VerdictOutsideSubtree},
      {u"%A%\\Vantrel01\\x", VerdictOutsideSubtree, VerdictOutsideSubtree},
      {u"%A%", VerdictOutsideSubtree, VerdictOutsideSubtree},
      {u"%A%\\Vantrel", VerdictAllow, VerdictAllow},
      {u"%A%\\VANTREL0123ABCD\\x", VerdictAllow, VerdictOutsideSubtree},  // POSIX names are exact
      {u"%A%\\Vantrel\\Verilune\\state.json", VerdictAllow, VerdictAllow},
      {u"%A%\\Microsoft\\x", VerdictOutsideSubtree, VerdictOutsideSubtree},
      {u"%A%\\VantrelX\\x", VerdictOutsideSubtree, VerdictOutsideSubtree},
      {u"%A%\\Vantrel0123abcd0\\x", VerdictOutsideSubtree, VerdictOutsideSubtree},
      {u"%A%X\\Vantrel\\x", VerdictOutsideSubtree, VerdictOutsideSubtree},
      {u"%A%\\x", VerdictOutsideSubtree, VerdictOutsideSubtree},
      {u"%A%\\Vantrel\\..\\x", VerdictMalformed, VerdictMalformed},
      {u"%D%\\Vantrel\\x", VerdictOutsideSubtree, VerdictOutsideSubtree},
  };
  // Each row's placeholders are expanded before the check, so one table serves both platforms.
  for (const auto& c : cases) {
    const std::u16string path = Expand(c.path);
    EXPECT_EQ(CheckAppDataPath(path, policytest::Paths().appData), Pick(c.windows, c.posix))
        << Printable(path);
  }
  // Empty input and a folder that normalizes to nothing give Malformed rather than OutsideSubtree.
  EXPECT_EQ(CheckAppDataPath(u"", policytest::Paths().appData), VerdictMalformed);
  EXPECT_EQ(CheckAppDataPath(Expand(u"%A%\\Vantrel\\x"), u""), VerdictMalformed);
  EXPECT_EQ(CheckAppDataPath(Expand(u"%A%\\Vantrel\\x"), u"//"),
            VerdictMalformed);  // folder empty once normalized
}

// A local target passes only with an allowed extension, taken from the last dot in the whole path.
// So a.pdf\\b and dir.txt\\tool.exe fail, while pdf, csv, xml, txt, htm and html pass in any case;
// xhtml, exe and no extension fail. Quotes, a leading dash, a colon not following a drive letter,
// and any scheme but http or https are Malformed; web addresses pass unexamined.
TEST(CheckShellTargetTest, Table) {
  // Written with Windows separators; on POSIX a local target must be an
  // absolute path without "..", a colon or a backslash.
  const PathCase cases[] = {
      {u"HTTPS://www.vantrel.example/verilune/", VerdictAllow, VerdictAllow},
      {u"\"%D%\\report.csv\"", VerdictMalformed, VerdictMalformed},
      {u"%D%\\report.CSV", VerdictAllow, VerdictAllow},
      {u"%D%\\tool.exe", VerdictOutsideSubtree, VerdictOutsideSubtree},
      {u"%D%\\Windows\\notepad", VerdictOutsideSubtree, VerdictOutsideSubtree},
      {u"..\\notes.txt", VerdictAllow, VerdictMalformed},
      {u"http://x/\"quoted\"", VerdictAllow, VerdictAllow},              // web addresses are not looked into
      {u"%D%\\a.pdf\\b", VerdictOutsideSubtree, VerdictOutsideSubtree},  // the last dot anywhere
      {u"%D%\\dir.txt\\tool.exe", VerdictOutsideSubtree, VerdictOutsideSubtree},
      {u"%D%\\x.tar.XML", VerdictAllow, VerdictAllow},
      {u"-open.pdf", VerdictMalformed, VerdictMalformed},
      {u"/c.pdf", VerdictMalformed, VerdictAllow},
      {u"%D%\\a.htm", VerdictAllow, VerdictAllow},
      {u"%D%\\a.html", VerdictAllow, VerdictAllow},
      {u"%D%\\a.xhtml", VerdictOutsideSubtree, VerdictOutsideSubtree},
      // No scheme but http and https reaches a protocol handler, and no stream.
      {u"ms-msdt:/id PCWDiagnostic /skip force /param x.xml", VerdictMalformed, VerdictMalformed},
      {u"search-ms:query=x&crumb=location:\\\\srv\\s\\a.txt", VerdictMalformed, VerdictMalformed},
      {u"FILE:///C:/report.csv", VerdictMalformed, VerdictMalformed},
      {u"mailto:a@b.example?body=x.txt", VerdictMalformed, VerdictMalformed},
      {u"%D%\\report.csv:stream.csv", VerdictMalformed, VerdictMalformed},
      {u"1:\\report.csv", VerdictMalformed, VerdictMalformed},
      {u"report.csv", VerdictAllow, VerdictMalformed},
      // A share or device makes Windows connect elsewhere with the user's
      // credentials; on POSIX two slashes are one.
      {u"\\\\host\\share\\x.pdf", VerdictMalformed, VerdictAllow},
      {u"\\\\?\\C:\\x.pdf", VerdictMalformed, VerdictMalformed},
      {u"\\\\.\\pipe\\x.txt", VerdictMalformed, VerdictAllow},
      // POSIX: climbing, a drive-letter-looking URL, a literal backslash.
      {u"%D%\\..\\..\\etc\\x.pdf", VerdictAllow, VerdictMalformed},
      {u"a:/etc/x.pdf", VerdictAllow, VerdictMalformed},
      {u"%D%\\a%B%b.csv", VerdictAllow, VerdictMalformed},
      {u"%D%\\-x.pdf", VerdictAllow, VerdictAllow},  // only a leading dash is an option
  };
  // Expanded first, and shown through Printable when the verdict differs.
  for (const auto& c : cases) {
    const std::u16string target = Expand(c.path);
    EXPECT_EQ(CheckShellTarget(target), Pick(c.windows, c.posix)) << Printable(target);
  }
}

// A source and a destination, with separate Windows and POSIX verdicts.
struct FileCase {
  std::u16string_view source, destination;
  Verdict windows;
  Verdict posix;
};

// A copy needs a .pdf source from any absolute location and a .pdf destination inside the temp
// folder, subfolders included; a bare .pdf name is accepted. The folder itself, a prefixed
// sibling, another folder or another extension give OutsideSubtree; relative or '..' paths give
// Malformed.
TEST(CheckCopyToTempTest, Table) {
  const FileCase cases[] = {
      {u"%C%\\in\\a.pdf", u"%T%\\b.PDF", VerdictAllow, VerdictAllow},
      {u"%C%\\in\\a.pdf", u"%T%", VerdictOutsideSubtree, VerdictOutsideSubtree},
      {u"%C%\\in\\a.pdf", u"%T%X\\b.pdf", VerdictOutsideSubtree, VerdictOutsideSubtree},
      {u"in\\a.pdf", u"%T%\\b.pdf", VerdictMalformed, VerdictMalformed},
      {u"%C%\\in\\a.txt", u"%T%\\b.pdf", VerdictOutsideSubtree, VerdictOutsideSubtree},
      // The temporary copies the plug-in makes.
      {u"%D%\\Docs\\Report 2024.PDF", u"%T%\\VantrelVerilune-1234-5.pdf", VerdictAllow, VerdictAllow},
      {u"%C%\\in\\a.pdf", u"%T%\\sub\\b.pdf", VerdictAllow, VerdictAllow},
      {u"%C%\\in\\a.pdf", u"%T%\\b.txt", VerdictOutsideSubtree, VerdictOutsideSubtree},
      {u"%C%\\in\\a.pdf", u"%D%\\b.pdf", VerdictOutsideSubtree, VerdictOutsideSubtree},
      {u"%C%\\in\\a.pdf", u"%T%\\.pdf", VerdictAllow, VerdictAllow},
      {u"%C%\\in\\a.pdf", u"b.pdf", VerdictMalformed, VerdictMalformed},
      {u"%C%\\in\\..\\a.pdf", u"%T%\\b.pdf", VerdictMalformed, VerdictMalformed},
      {u"C:\\in\\a.pdf", u"C:\\Users\\u\\AppData\\Local\\Temp\\b.pdf", VerdictAllow,
       VerdictMalformed},  // drive letters root nothing on POSIX
  };
  for (const auto& c : cases) {
    const std::u16string s = Expand(c.source), d = Expand(c.destination);
    EXPECT_EQ(CheckCopyToTemp(s, d, policytest::Paths().temp), Pick(c.windows, c.posix))
        << Printable(s) << " -> " << Printable(d);
  }
  // An empty temp folder turns an otherwise allowed copy into Malformed.
  EXPECT_EQ(CheckCopyToTemp(Expand(u"%C%\\a.pdf"), Expand(u"%T%\\b.pdf"), u""), VerdictMalformed);
}

// The reverse direction lets only png, gif, jpg, bmp, dib and tif leave the temp folder, and the
// destination must keep the same extension, ignoring case. So png to jpg fails and jpg to JPG
// passes, while tiff, jpeg and pdf are refused. An extended-length prefix or a stream colon on the
// destination is Malformed.
TEST(CheckExportFromTempTest, Table) {
  const FileCase cases[] = {
      {u"%T%\\img.png", u"%D%\\out\\img.png", VerdictAllow, VerdictAllow},
      {u"%T%\\img.png", u"%D%\\out\\img.jpg", VerdictOutsideSubtree, VerdictOutsideSubtree},
      {u"%T%\\img.png", u"\\\\?\\%D%\\out\\img.png", VerdictMalformed, VerdictMalformed},
      {u"%T%\\img.png", u"%D%\\out\\img.png:stream", VerdictMalformed, VerdictMalformed},
      {u"%T%\\doc.pdf", u"%D%\\out\\doc.pdf", VerdictOutsideSubtree, VerdictOutsideSubtree},
      {u"%C%\\img.png", u"%D%\\out\\img.png", VerdictOutsideSubtree, VerdictOutsideSubtree},
      {u"%T%\\a\\b.GIF", u"%D%\\c.gif", VerdictAllow, VerdictAllow},
      {u"%T%\\p.jpg", u"%D%\\q.JPG", VerdictAllow, VerdictAllow},
      {u"%T%\\p.bmp", u"%D%\\q.bmp", VerdictAllow, VerdictAllow},
      {u"%T%\\p.dib", u"%D%\\q.dib", VerdictAllow, VerdictAllow},
      {u"%T%\\p.tif", u"%D%\\q.tif", VerdictAllow, VerdictAllow},
      {u"%T%\\p.tiff", u"%D%\\q.tiff", VerdictOutsideSubtree, VerdictOutsideSubtree},
      {u"%T%\\p.jpeg", u"%D%\\q.jpeg", VerdictOutsideSubtree, VerdictOutsideSubtree},
      {u"%T%", u"%D%\\q.png", VerdictOutsideSubtree, VerdictOutsideSubtree},
      {u"%T%\\p.png", u"q.png", VerdictMalformed, VerdictMalformed},
      {u"%T%\\..\\p.png", u"%D%\\q.png", VerdictMalformed, VerdictMalformed},
  };
  for (const auto& c : cases) {
    const std::u16string s = Expand(c.source), d = Expand(c.destination);
    EXPECT_EQ(CheckExportFromTemp(s, d, policytest::Paths().temp), Pick(c.windows, c.posix))
        << Printable(s) << " -> " << Printable(d);
  }
  // The refusal the handler logs for a source outside the folder.
  EXPECT_EQ(VerdictText(CheckExportFromTemp(Expand(u"%C%\\img.png"), Expand(u"%D%\\img.png"),
                                            policytest::Paths().temp)),
            "denied: outside Vantrel subtree");
}

// Value names may be empty or '..', unlike key components, but may not hold either slash or a NUL.
TEST(IsValidValueNameTest, Table) {
  const std::pair<std::u16string_view, bool> cases[] = {
      {u"Mode", true},
      {u"", true},
      {u"a\\b", false},
      {u"a/b", false},
      {u"..", true},
      {u"a b.c", true},
      {std::u16string_view(u"a\0b", 3), false},
  };
  // Each name is judged alone, without a key around it.
  for (const auto& [name, valid] : cases) EXPECT_EQ(IsValidValueName(name), valid) << Printable(name);
}

}  // namespace
}  // namespace broker
