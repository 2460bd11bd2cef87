#include "broker/registry_svc.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "broker/operations.h"
#include "broker/request_text.h"
#include "ipc/broker_form.h"
#include "ipc/channel.h"
#include "ipc/param_converter.h"
#include "ipc/test_transport.h"
#include "ipc/wire.h"
#include "tests/broker/broker_sandbox.h"
#include "tests/support/debug_capture.h"

namespace {

using namespace std::string_literals;
using testing_support::BrokerSandbox;

struct Reply {
  std::int32_t status = -1;
  std::u16string text;
  std::string debug;
};

Reply Call(broker::VantrelBrokerRegistrySvc& svc, std::int32_t op, std::int32_t hive, const std::u16string& a,
           const std::u16string& b = {}, const std::u16string& c = {}) {
  testing_support::DebugCapture capture;
  Reply reply;
  reply.text = u"left over";  // the result text is emptied before anything else
  svc.Serve(op, hive, a, b, c, reply.status, reply.text);
  reply.debug = capture.Finish();
  return reply;
}

std::string Printable(std::u16string_view text) {
  std::string out;
  for (const char16_t c : text) {
    if (c >= 0x20 && c < 0x7F) {
      out.push_back(static_cast<char>(c));
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\u%04x", static_cast<unsigned>(c));
      out += hex;
    }
  }
  return out;
}

// One request and what must come back. In the texts, %K% is the test's key,
// %V% its application-data folder "Vantrel<8 hex>", %A% the application-data
// folder, %T% the temporary folder, %S% a scratch folder elsewhere, %P% a
// folder of the test's in the home folder and %Z% a hidden folder in the home
// folder; in file paths '/' is the platform's separator.
struct Row {
  std::int32_t op;
  std::int32_t hive;
  std::u16string a, b, c;
  std::int32_t status;
  std::u16string text;
  std::string debug;
};

class RegistrySvcTest : public ::testing::Test {
 protected:
  std::u16string Expand(std::u16string text, bool isPath) const {
    const std::pair<std::u16string, std::u16string> fields[] = {
        {u"%K%", box_.key()},         {u"%V%", box_.vantrel()}, {u"%A%", box_.appData()},
        {u"%T%", box_.temp()},        {u"%S%", box_.scratch()}, {u"%P%", box_.pictures()},
        {u"%Z%", box_.hiddenInHome()}};
    for (const auto& [from, to] : fields) {
      for (size_t at = text.find(from); at != std::u16string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
      }
    }
    if (isPath) {
      const char16_t separator = BrokerSandbox::Join(u"", u"")[0];
      for (char16_t& c : text) {
        if (c == u'/') c = separator;
      }
    }
    return text;
  }

  static bool TakesPaths(std::int32_t op) {
    return op == OpReadAppDataFile || op == OpWriteAppDataFile || op == OpAppDataFileExists ||
           op == OpDeleteAppDataFile || op == OpCopyFileToTemp || op == OpExportFile;
  }

  void RunRows(const std::vector<Row>& rows) {
    for (size_t i = 0; i < rows.size(); ++i) {
      const Row& row = rows[i];
      const bool paths = TakesPaths(row.op);
      const Reply reply =
          Call(svc_, row.op, row.hive, Expand(row.a, paths), Expand(row.b, paths), Expand(row.c, false));
      SCOPED_TRACE("row " + std::to_string(i) + ": op " + std::to_string(row.op) + " hive " +
                   std::to_string(row.hive) + " A=" + Printable(row.a) + " B=" + Printable(row.b) +
                   " C=" + Printable(row.c));
      EXPECT_EQ(reply.status, row.status);
      EXPECT_EQ(Printable(reply.text), Printable(Expand(row.text, false)));
      EXPECT_EQ(reply.debug, row.debug);
    }
  }

  BrokerSandbox box_;
  broker::VantrelBrokerRegistrySvc svc_;
};

const std::string kOutside = "[VantrelBroker] denied: outside Vantrel subtree\n";
const std::string kMalformed = "[VantrelBroker] denied: malformed key\n";

TEST_F(RegistrySvcTest, PingAnswersPongWithoutAnyPolicy) {
  RunRows({
      {OpPing, 0, u"", u"", u"", 0, u"pong", ""},
      {OpPing, 7, u"Software\\Microsoft", u"a\\b", u"x", 0, u"pong", ""},
      {OpPing, -1, u"..", u"", u"", 0, u"pong", ""},
  });
}

TEST_F(RegistrySvcTest, StringAndNumberValuesRoundTrip) {
  RunRows({
      {OpReadString, 0, u"%K%\\Sub", u"Name", u"", 1, u"", ""},
      {OpWriteString, 0, u"%K%\\Sub", u"Name", u"h\u00e9llo \u20ac", 0, u"", ""},
      {OpReadString, 0, u"%K%\\SUB", u"name", u"", 0, u"h\u00e9llo \u20ac", ""},
      {OpWriteString, 0, u"%K%\\Sub", u"", u"default", 0, u"", ""},
      {OpReadString, 0, u"%K%\\Sub", u"", u"", 0, u"default", ""},
      {OpReadDword, 0, u"%K%\\Sub", u"Name", u"", 1, u"", ""},
      {OpWriteDword, 0, u"%K%\\Sub", u"D", u"-1", 0, u"", ""},
      {OpReadDword, 0, u"%K%\\Sub", u"D", u"", 0, u"4294967295", ""},
      {OpReadString, 0, u"%K%\\Sub", u"D", u"", 1, u"", ""},
      {OpReadQword, 0, u"%K%\\Sub", u"D", u"", 1, u"", ""},
      {OpWriteDword, 0, u"%K%\\Sub", u"D", u"letters", 0, u"", ""},
      {OpReadDword, 0, u"%K%\\Sub", u"D", u"", 0, u"0", ""},
      {OpWriteDword, 0, u"%K%\\Sub", u"D", u" \t+42abc", 0, u"", ""},
      {OpReadDword, 0, u"%K%\\Sub", u"D", u"", 0, u"42", ""},
      {OpWriteDword, 0, u"%K%\\Sub", u"D", u"4294967297", 0, u"", ""},
      {OpReadDword, 0, u"%K%\\Sub", u"D", u"", 0, u"1", ""},
      {OpWriteDword, 0, u"%K%\\Sub", u"D", u"99999999999999999999", 0, u"", ""},
      {OpReadDword, 0, u"%K%\\Sub", u"D", u"", 0, u"4294967295", ""},
      {OpWriteDword, 0, u"%K%\\Sub", u"D", u"-99999999999999999999", 0, u"", ""},
      {OpReadDword, 0, u"%K%\\Sub", u"D", u"", 0, u"0", ""},
      {OpWriteQword, 0, u"%K%\\Sub", u"Q", u"18446744073709551615", 0, u"", ""},
      {OpReadQword, 0, u"%K%\\Sub", u"Q", u"", 0, u"18446744073709551615", ""},
      {OpReadDword, 0, u"%K%\\Sub", u"Q", u"", 1, u"", ""},
      {OpWriteQword, 0, u"%K%\\Sub", u"Q", u"-2", 0, u"", ""},
      {OpReadQword, 0, u"%K%\\Sub", u"Q", u"", 0, u"18446744073709551614", ""},
      {OpWriteQword, 0, u"%K%\\Sub", u"Q", u"123456789012345678901234", 0, u"", ""},
      {OpReadQword, 0, u"%K%\\Sub", u"Q", u"", 0, u"18446744073709551615", ""},
      {OpWriteQword, 0, u"%K%\\Sub", u"Q", u"  12x", 0, u"", ""},
      {OpReadQword, 0, u"%K%\\Sub", u"Q", u"", 0, u"12", ""},
      {OpWriteQword, 0, u"%K%\\Sub", u"Q", u"", 0, u"", ""},
      {OpReadQword, 0, u"%K%\\Sub", u"Q", u"", 0, u"0", ""},
  });
}

TEST_F(RegistrySvcTest, KeysAreTestedEnumeratedAndDeleted) {
  RunRows({
      {OpKeyExists, 0, u"%K%", u"", u"", 1, u"", ""},
      {OpEnumKeys, 0, u"%K%", u"", u"", 1, u"", ""},
      {OpEnumValues, 0, u"%K%", u"", u"", 1, u"", ""},
      {OpWriteString, 0, u"%K%\\a", u"s", u"x", 0, u"", ""},
      {OpKeyExists, 0, u"%K%", u"", u"", 0, u"", ""},
      {OpEnumKeys, 0, u"%K%\\a", u"", u"", 0, u"", ""},
      {OpEnumValues, 0, u"%K%\\a", u"", u"", 0, u"s\0x\0"s, ""},
      {OpWriteDword, 0, u"%K%\\a", u"t", u"7", 0, u"", ""},
      {OpEnumValues, 0, u"%K%\\a", u"", u"", 0, u"s\0x\0t\0\0"s, ""},
      {OpWriteString, 0, u"%K%\\b\\c", u"", u"", 0, u"", ""},
      {OpEnumKeys, 0, u"%K%", u"", u"", 0, u"a\0b\0"s, ""},
      {OpDeleteValue, 0, u"%K%\\a", u"t", u"", 0, u"", ""},
      {OpDeleteValue, 0, u"%K%\\a", u"t", u"", 0, u"", ""},
      {OpReadDword, 0, u"%K%\\a", u"t", u"", 1, u"", ""},
      {OpDeleteValue, 0, u"%K%\\missing", u"t", u"", 3, u"", ""},
      {OpDeleteKey, 0, u"%K%\\b", u"", u"", 3, u"", ""},
      {OpDeleteKey, 0, u"%K%\\missing", u"", u"", 0, u"", ""},
      {OpDeleteKey, 0, u"%K%\\b\\c", u"", u"", 0, u"", ""},
      {OpKeyExists, 0, u"%K%\\b\\c", u"", u"", 1, u"", ""},
      {OpDeleteTree, 0, u"%K%", u"", u"", 0, u"", ""},
      {OpKeyExists, 0, u"%K%", u"", u"", 1, u"", ""},
      {OpDeleteTree, 0, u"%K%", u"", u"", 0, u"", ""},
  });
}

TEST_F(RegistrySvcTest, LocalMachineIsReadOnly) {
  ASSERT_TRUE(testing_support::SetRawValue(1, box_.key(), u"Mode", testing_support::kRegDword,
                                           std::string("\x05\x00\x00\x00", 4)));
  const std::string readOnly = "[VantrelBroker] denied: write to read-only hive\n";
  RunRows({
      {OpReadDword, 1, u"%K%", u"Mode", u"", 0, u"5", ""},
      {OpKeyExists, 1, u"%K%", u"", u"", 0, u"", ""},
      {OpWriteDword, 1, u"%K%", u"Mode", u"6", 2, u"", readOnly},
      {OpDeleteValue, 1, u"%K%", u"Mode", u"", 2, u"", readOnly},
      {OpDeleteKey, 1, u"%K%", u"", u"", 2, u"", readOnly},
      {OpDeleteTree, 1, u"%K%", u"", u"", 2, u"", readOnly},
      {OpWriteString, 1, u"%K%", u"s", u"x", 2, u"", readOnly},
      {OpWriteQword, 1, u"%K%", u"q", u"1", 2, u"", readOnly},
      {OpReadDword, 1, u"%K%", u"Mode", u"", 0, u"5", ""},
      {OpKeyExists, 1, u"Vantrel\\Settings", u"", u"", 2, u"", kOutside},
  });
  // Whatever the table counts as a key write is refused there, value left alone.
  std::vector<Row> writes;
  for (const auto& operation : broker::Operations()) {
    if (operation.allowlist == broker::Allowlist::kRegistryKey && operation.access == broker::Access::kWrite)
      writes.push_back({operation.code, 1, u"%K%", u"Mode", u"6", 2, u"", readOnly});
  }
  writes.push_back({OpReadDword, 1, u"%K%", u"Mode", u"", 0, u"5", ""});
  RunRows(writes);
}

TEST_F(RegistrySvcTest, ValueNamesWithSeparatorsOrNulAreBadArguments) {
  const std::u16string names[] = {u"a\\b", u"a/b", u"a\0b"s, u"\\"};
  std::vector<Row> rows;
  for (const auto& name : names) {
    for (const auto& operation : broker::Operations()) {
      if (operation.needsValueName) rows.push_back({operation.code, 0, u"%K%", name, u"1", 4, u"", ""});
    }
  }
  rows.push_back({OpKeyExists, 0, u"%K%", u"", u"", 1, u"", ""});  // nothing was written
  RunRows(rows);
}

TEST_F(RegistrySvcTest, KeyRefusalsAreLoggedWithTheVerdict) {
  RunRows({
      {OpReadString, 0, u"Software\\Microsoft", u"x", u"", 2, u"", kOutside},
      {OpWriteString, 0, u"Software\\VantrelX", u"x", u"y", 2, u"", kOutside},
      {OpReadString, 0, u"Software\\Vantrel\\..\\Microsoft", u"x", u"", 2, u"", kMalformed},
      {OpKeyExists, 0, u"", u"", u"", 2, u"", kMalformed},
      {OpEnumKeys, 0, u"Software\\Vantrel\0x"s, u"", u"", 2, u"", kMalformed},
      {OpKeyExists, 2, u"Software\\Vantrel", u"", u"", 2, u"", "[VantrelBroker] denied: unknown hive\n"},
      {OpKeyExists, -1, u"Software\\Vantrel", u"", u"", 2, u"", "[VantrelBroker] denied: unknown hive\n"},
      {OpKeyExists, 2, u"", u"", u"", 2, u"", kMalformed},
      // The key is refused before the value name is looked at.
      {OpReadString, 0, u"Software\\Other", u"a\\b", u"", 2, u"", kOutside},
  });
}

TEST_F(RegistrySvcTest, UnknownOperationsPassTheKeyPolicyAsReadsThenAreBadArguments) {
  std::vector<Row> rows;
  for (const std::int32_t op : {0, 19, 23, 24, -1, 1000}) {
    ASSERT_EQ(broker::FindOperation(op), nullptr) << op;
    rows.push_back({op, 0, u"%K%", u"", u"", 4, u"", ""});
    rows.push_back({op, 1, u"%K%", u"", u"", 4, u"", ""});  // a write would be refused here
    rows.push_back({op, 0, u"Software\\Other", u"", u"", 2, u"", kOutside});
  }
  rows.push_back({OpKeyExists, 0, u"%K%", u"", u"", 1, u"", ""});
  RunRows(rows);
}

TEST_F(RegistrySvcTest, CopyTreeMergesAndRefusesAsOne) {
  const std::string denied = "[VantrelBroker] copy tree denied\n";
  RunRows({
      {OpCopyTree, 0, u"%K%\\src", u"%K%\\dst", u"", 1, u"", ""},
      {OpWriteString, 0, u"%K%\\src", u"a", u"1", 0, u"", ""},
      {OpWriteString, 0, u"%K%\\src\\child", u"b", u"2", 0, u"", ""},
      {OpWriteString, 0, u"%K%\\dst", u"kept", u"3", 0, u"", ""},
      {OpCopyTree, 0, u"%K%\\src", u"%K%\\dst", u"", 0, u"", ""},
      {OpReadString, 0, u"%K%\\dst", u"a", u"", 0, u"1", ""},
      {OpReadString, 0, u"%K%\\dst\\child", u"b", u"", 0, u"2", ""},
      {OpReadString, 0, u"%K%\\dst", u"kept", u"", 0, u"3", ""},
      {OpCopyTree, 0, u"%K%\\src", u"Software\\Other", u"", 2, u"", denied},
      {OpCopyTree, 0, u"Software\\Other", u"%K%\\dst", u"", 2, u"", denied},
      {OpCopyTree, 0, u"%K%\\src", u"", u"", 2, u"", denied},
      {OpCopyTree, 1, u"%K%\\src", u"%K%\\dst", u"", 2, u"", denied},
      {OpCopyTree, 3, u"%K%\\src", u"%K%\\dst", u"", 2, u"", denied},
      {OpKeyExists, 0, u"Software\\Other", u"", u"", 2, u"", kOutside},
      // Into itself or below itself: each copy would copy the last one again.
      {OpCopyTree, 0, u"%K%\\src", u"%K%\\src\\child\\copy", u"", 2, u"", denied},
      {OpCopyTree, 0, u"%K%\\src", u"%K%\\SRC\\copy", u"", 2, u"", denied},
      {OpCopyTree, 0, u"%K%\\src", u"%K%\\src", u"", 2, u"", denied},
      {OpCopyTree, 0, u"%K%", u"%K%\\src", u"", 2, u"", denied},
      {OpKeyExists, 0, u"%K%\\src\\child\\copy", u"", u"", 1, u"", ""},
      // Into a key that holds the source: Windows would read what it writes.
      {OpCopyTree, 0, u"%K%\\src\\child", u"%K%\\src", u"", 2, u"", denied},
      {OpCopyTree, 0, u"%K%\\src\\child", u"%K%", u"", 2, u"", denied},
      {OpKeyExists, 0, u"%K%\\src", u"", u"", 0, u"", ""},
      {OpReadString, 0, u"%K%\\src", u"b", u"", 1, u"", ""},
      {OpCopyTree, 0, u"%K%\\src", u"%K%\\src2", u"", 0, u"", ""},
      {OpReadString, 0, u"%K%\\src2\\child", u"b", u"", 0, u"2", ""},
  });
}

TEST_F(RegistrySvcTest, ValuesAndRepliesAreBounded) {
  constexpr size_t kValueUnits = 512 * 1024;  // 1 MiB with the terminator
  const std::u16string largest(kValueUnits - 1, u'v');
  RunRows({
      {OpWriteString, 0, u"%K%\\Big", u"largest", largest, 0, u"", ""},
      {OpWriteString, 0, u"%K%\\Big", u"over", largest + u"v", 3, u"", ""},
      {OpReadString, 0, u"%K%\\Big", u"over", u"", 1, u"", ""},
  });
  const Reply one = Call(svc_, OpReadString, 0, box_.key() + u"\\Big", u"largest");
  EXPECT_EQ(one.status, StatusOk);
  EXPECT_EQ(one.text.size(), largest.size());
  // Sixteen such values list to more than any reply may carry: the listing
  // fails instead of building a reply the plug-in would drop the channel over.
  for (int i = 0; i < 16; ++i) {
    ASSERT_EQ(Call(svc_, OpWriteString, 0, box_.key() + u"\\Big",
                   u"v" + broker::ToDecimal(static_cast<uint64_t>(i)), largest)
                  .status,
              StatusOk);
  }
  const Reply listed = Call(svc_, OpEnumValues, 0, box_.key() + u"\\Big");
  EXPECT_EQ(listed.status, StatusWin32Failed);
  EXPECT_TRUE(listed.text.empty());
  EXPECT_EQ(Call(svc_, OpEnumKeys, 0, box_.key()).status, StatusOk);
}

TEST_F(RegistrySvcTest, ApplicationDataFilesRoundTrip) {
  RunRows({
      {OpAppDataFileExists, 0, u"%V%", u"", u"", 1, u"", ""},
      {OpReadAppDataFile, 0, u"%V%/state.bin", u"", u"", 1, u"", ""},
      {OpWriteAppDataFile, 0, u"%V%/state.bin", u"", u"0A0b", 0, u"", ""},
      {OpReadAppDataFile, 0, u"%V%/state.bin", u"", u"", 0, u"0a0b", ""},
      {OpAppDataFileExists, 0, u"%V%/state.bin", u"", u"", 0, u"", ""},
      {OpAppDataFileExists, 0, u"%V%/state.bin.tmp", u"", u"", 1, u"", ""},
      {OpAppDataFileExists, 0, u"%V%", u"", u"", 0, u"", ""},
      {OpWriteAppDataFile, 0, u"%V%/state.bin", u"", u"", 0, u"", ""},
      {OpReadAppDataFile, 0, u"%V%/state.bin", u"", u"", 0, u"", ""},
      {OpWriteAppDataFile, 0, u"%V%/state.bin", u"", u"FFfe00", 0, u"", ""},
      {OpReadAppDataFile, 0, u"%V%/state.bin", u"", u"", 0, u"fffe00", ""},
      {OpWriteAppDataFile, 0, u"%V%/odd.bin", u"", u"0A0", 4, u"", ""},
      {OpWriteAppDataFile, 0, u"%V%/odd.bin", u"", u"0g", 4, u"", ""},
      {OpWriteAppDataFile, 0, u"%V%/odd.bin", u"", u" 0", 4, u"", ""},
      {OpAppDataFileExists, 0, u"%V%/odd.bin", u"", u"", 1, u"", ""},
      {OpAppDataFileExists, 0, u"%V%/odd.bin.tmp", u"", u"", 1, u"", ""},
      {OpWriteAppDataFile, 0, u"%V%/one/two/x.bin", u"", u"00", 3, u"", ""},
      {OpWriteAppDataFile, 0, u"%V%/one/x.bin", u"", u"00", 0, u"", ""},
      {OpDeleteAppDataFile, 0, u"%V%/state.bin", u"", u"", 0, u"", ""},
      {OpDeleteAppDataFile, 0, u"%V%/state.bin", u"", u"", 0, u"", ""},
      {OpAppDataFileExists, 0, u"%V%/state.bin", u"", u"", 1, u"", ""},
      {OpReadAppDataFile, 0, u"%V%/state.bin", u"", u"", 1, u"", ""},
      {OpDeleteAppDataFile, 0, u"%V%/nowhere/state.bin", u"", u"", 3, u"", ""},
      {OpDeleteAppDataFile, 0, u"%V%/one", u"", u"", 3, u"", ""},
      {OpReadAppDataFile, 0, u"%V%/one", u"", u"", 1, u"", ""},
      // The folder itself: its temporary file would land beside it.
      {OpWriteAppDataFile, 0, u"%V%", u"", u"00", 2, u"", kOutside},
      {OpWriteAppDataFile, 0, u"%A%/Vantrel", u"", u"00", 2, u"", kOutside},
      {OpAppDataFileExists, 0, u"%A%/Vantrel", u"", u"", 1, u"", ""},
  });
}

TEST_F(RegistrySvcTest, ApplicationDataRefusalsAreLoggedWithTheVerdict) {
  RunRows({
      {OpAppDataFileExists, 0, u"%A%", u"", u"", 2, u"", kOutside},
      {OpReadAppDataFile, 0, u"%A%/Other/x", u"", u"", 2, u"", kOutside},
      {OpWriteAppDataFile, 0, u"%A%/Vantrel01/x", u"", u"00", 2, u"", kOutside},
      {OpDeleteAppDataFile, 0, u"%A%/Vantrel0123abcg/x", u"", u"", 2, u"", kOutside},
      {OpReadAppDataFile, 0, u"%V%/../x", u"", u"", 2, u"", kMalformed},
      {OpReadAppDataFile, 0, u"Vantrel/x", u"", u"", 2, u"", kMalformed},
      {OpReadAppDataFile, 0, u"", u"", u"", 2, u"", kMalformed},
      // The allowlist comes before the hexadecimal check.
      {OpWriteAppDataFile, 0, u"%S%/x", u"", u"0", 2, u"", kOutside},
  });
}

TEST_F(RegistrySvcTest, HexadecimalRoundTripsEveryByteValue) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
  std::u16string upper;
  for (const char16_t c : broker::ToHex(bytes))
    upper.push_back(c >= u'a' ? static_cast<char16_t>(c - 32) : c);
  const std::u16string path = Expand(u"%V%/bytes.bin", true);

  Reply written = Call(svc_, OpWriteAppDataFile, 0, path, u"", upper);
  ASSERT_EQ(written.status, StatusOk);
  std::string stored;
  ASSERT_TRUE(testing_support::ReadWholeFile(path, stored));
  EXPECT_EQ(stored, bytes);

  const Reply read = Call(svc_, OpReadAppDataFile, 0, path);
  EXPECT_EQ(read.status, StatusOk);
  EXPECT_EQ(read.text, broker::ToHex(bytes));
  EXPECT_EQ(read.text.substr(0, 8), u"00010203");
  EXPECT_EQ(read.text.substr(read.text.size() - 4), u"feff");
}

TEST_F(RegistrySvcTest, ReadsFilesUpToFourMebibytes) {
  ASSERT_TRUE(testing_support::MakeFolder(box_.vantrel()));
  const std::u16string path = Expand(u"%V%/big.bin", true);
  std::string bytes(4194304, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + (i >> 12));
  ASSERT_TRUE(testing_support::WriteWholeFile(path, bytes));

  const Reply fits = Call(svc_, OpReadAppDataFile, 0, path);
  EXPECT_EQ(fits.status, StatusOk);
  EXPECT_EQ(fits.text.size(), 8388608u);
  EXPECT_TRUE(fits.text == broker::ToHex(bytes));

  ASSERT_TRUE(testing_support::WriteWholeFile(path, bytes + "x"));
  const Reply tooLarge = Call(svc_, OpReadAppDataFile, 0, path);
  EXPECT_EQ(tooLarge.status, StatusNotFound);
  EXPECT_TRUE(tooLarge.text.empty());
  EXPECT_EQ(tooLarge.debug, "");
}

TEST_F(RegistrySvcTest, CopiesPdfFilesIntoTheTemporaryFolder) {
  const std::u16string source = Expand(u"%S%/in.pdf", true);
  ASSERT_TRUE(testing_support::WriteWholeFile(source, "%PDF-1.7 body"));
  ASSERT_TRUE(testing_support::SetReadOnly(source));
  const std::u16string copy = box_.TempFile(u"b.PDF");

  const Reply copied = Call(svc_, OpCopyFileToTemp, 0, source, copy);
  EXPECT_EQ(copied.status, StatusOk);
  EXPECT_EQ(copied.debug, "");
  std::string bytes;
  ASSERT_TRUE(testing_support::ReadWholeFile(copy, bytes));
  EXPECT_EQ(bytes, "%PDF-1.7 body");
  EXPECT_FALSE(testing_support::IsReadOnly(copy));

  // Copying again replaces what is there.
  ASSERT_TRUE(testing_support::WriteWholeFile(copy, "older and longer content"));
  EXPECT_EQ(Call(svc_, OpCopyFileToTemp, 0, source, copy).status, StatusOk);
  ASSERT_TRUE(testing_support::ReadWholeFile(copy, bytes));
  EXPECT_EQ(bytes, "%PDF-1.7 body");

  const std::u16string missingFolder = box_.TempFile(u"nowhere") + BrokerSandbox::Join(u"", u"x.pdf");
  const std::string denied = "[VantrelBroker] file copy denied: outside Vantrel subtree\n";
  const std::string malformed = "[VantrelBroker] file copy denied: malformed key\n";
  RunRows({
      {OpCopyFileToTemp, 0, u"%S%/missing.pdf", box_.TempFile(u"c.pdf"), u"", 1, u"", ""},
      {OpCopyFileToTemp, 0, u"%S%/in.pdf", missingFolder, u"", 3, u"", ""},
      {OpCopyFileToTemp, 0, u"%S%/in.pdf", u"%T%", u"", 2, u"", denied},
      {OpCopyFileToTemp, 0, u"%S%/in.pdf", u"%S%/out.pdf", u"", 2, u"", denied},
      {OpCopyFileToTemp, 0, u"%S%/in.txt", box_.TempFile(u"d.pdf"), u"", 2, u"", denied},
      {OpCopyFileToTemp, 0, u"%S%/in.pdf", box_.TempFile(u"d.txt"), u"", 2, u"", denied},
      {OpCopyFileToTemp, 0, u"in.pdf", box_.TempFile(u"d.pdf"), u"", 2, u"", malformed},
      {OpCopyFileToTemp, 0, u"", box_.TempFile(u"d.pdf"), u"", 2, u"", malformed},
      {OpCopyFileToTemp, 0, u"%S%/in.pdf", u"%T%/../x.pdf", u"", 2, u"", malformed},
  });
}

TEST_F(RegistrySvcTest, ExportsImagesOutOfTheTemporaryFolder) {
  const std::u16string image = box_.TempFile(u"img.png");
  ASSERT_TRUE(testing_support::WriteWholeFile(image, "\x89PNG image"));
  const std::u16string target = Expand(u"%P%/out.png", true);

  const Reply exported = Call(svc_, OpExportFile, 0, image, target);
  EXPECT_EQ(exported.status, StatusOk);
  EXPECT_EQ(exported.debug, "");
  std::string bytes;
  ASSERT_TRUE(testing_support::ReadWholeFile(target, bytes));
  EXPECT_EQ(bytes, "\x89PNG image");

  ASSERT_TRUE(testing_support::WriteWholeFile(Expand(u"%S%/img.png", true), "elsewhere"));
  const std::string denied = "[VantrelBroker] file export denied: outside Vantrel subtree\n";
  const std::string malformed = "[VantrelBroker] file export denied: malformed key\n";
  RunRows({
      {OpExportFile, 0, box_.TempFile(u"none.png"), u"%P%/a.png", u"", 1, u"", ""},
      {OpExportFile, 0, image, u"%P%/nowhere/a.png", u"", 3, u"", ""},
      {OpExportFile, 0, image, u"%P%/out.jpg", u"", 2, u"", denied},
      {OpExportFile, 0, u"%S%/img.png", u"%P%/o.png", u"", 2, u"", denied},
      {OpExportFile, 0, box_.TempFile(u"doc.pdf"), u"%P%/doc.pdf", u"", 2, u"", denied},
      {OpExportFile, 0, image, u"out.png", u"", 2, u"", malformed},
      {OpExportFile, 0, image, u"", u"", 2, u"", malformed},
  });
}

// An export writes a file the module chose with the user's rights. It may
// only make a new file, in the home folder or the temporary folder, and
// nowhere hidden: never a startup or completion script that every new shell
// runs, never over the user's own files, never through a link.
TEST_F(RegistrySvcTest, ExportsMakeNewFilesOnlyInTheHomeOrTemporaryFolder) {
  const std::u16string image = box_.TempFile(u"img.png");
  ASSERT_TRUE(testing_support::WriteWholeFile(image, "\x89PNG image"));
  const std::u16string taken = Expand(u"%P%/taken.png", true);
  ASSERT_TRUE(testing_support::WriteWholeFile(taken, "the user's own"));
  const std::u16string victim = Expand(u"%S%/victim.png", true);
  ASSERT_TRUE(testing_support::WriteWholeFile(victim, "victim"));
  const std::u16string link = Expand(u"%P%/link.png", true);
  const bool linked = testing_support::MakeFileLink(link, victim);
  ASSERT_TRUE(testing_support::MakeFolder(Expand(u"%P%/.cache", true)));
  const std::u16string inTemp = box_.TempFile(u"copy.png");

  struct Case {
    const char* what;
    std::u16string destination;
    std::int32_t status;
    std::string after;  // the destination's content afterwards, "(none)" for no file
  };
  std::vector<Case> cases = {
      {"into a hidden folder of the home folder", Expand(u"%Z%/x.png", true), StatusRefused, "(none)"},
      {"into a folder with a hidden name", Expand(u"%P%/.cache/x.png", true), StatusRefused, "(none)"},
      {"as a hidden file in the home folder", Expand(u"%P%/.x.png", true), StatusRefused, "(none)"},
      {"outside the home and temporary folders", Expand(u"%S%/x.png", true), StatusRefused, "(none)"},
      {"into the application-data folder", Expand(u"%A%/x.png", true), StatusRefused, "(none)"},
      {"over an existing file", taken, StatusRefused, "the user's own"},
      {"to a new file in the home folder", Expand(u"%P%/x.png", true), StatusOk, "\x89PNG image"},
      {"to a new file in the temporary folder", inTemp, StatusOk, "\x89PNG image"},
      {"again to the file it made", Expand(u"%P%/x.png", true), StatusRefused, "\x89PNG image"},
  };
  if (linked) {
    cases.push_back({"over a link", link, StatusRefused, "victim"});
  } else {
    std::printf("No link could be made here; the link at the destination is not tried.\n");
  }
  const std::string denied = "[VantrelBroker] file export denied: outside Vantrel subtree\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Reply reply = Call(svc_, OpExportFile, 0, image, c.destination);
    EXPECT_EQ(reply.status, c.status);
    EXPECT_EQ(reply.debug, c.status == StatusOk ? "" : denied);
    std::string bytes;
    EXPECT_EQ(testing_support::ReadWholeFile(c.destination, bytes) ? bytes : "(none)", c.after);
  }
  EXPECT_EQ(testing_support::IsLink(link), linked);
  std::string bytes;
  ASSERT_TRUE(testing_support::ReadWholeFile(victim, bytes));
  EXPECT_EQ(bytes, "victim");
}

TEST_F(RegistrySvcTest, ShellOpenRefusalsAreLoggedWithTheirPrefix) {
  const std::string prefix = "[VantrelBroker] shell open denied: ";
  RunRows({
      {OpShellOpen, 0, u"", u"", u"", 2, u"", prefix + "malformed key\n"},
      {OpShellOpen, 0, u"\"report.pdf", u"", u"", 2, u"", prefix + "malformed key\n"},
      {OpShellOpen, 0, u"-report.pdf", u"", u"", 2, u"", prefix + "malformed key\n"},
      {OpShellOpen, 0, u"%S%/tool.exe", u"", u"", 2, u"", prefix + "outside Vantrel subtree\n"},
      {OpShellOpen, 0, u"%S%/no dot at all", u"", u"", 2, u"", prefix + "outside Vantrel subtree\n"},
      {OpShellOpen, 0, u"ftp://host/file.exe", u"", u"", 2, u"", prefix + "malformed key\n"},
      {OpShellOpen, 0, u"ms-msdt:/id x /param report.xml", u"", u"", 2, u"", prefix + "malformed key\n"},
  });
}

// Throws from inside the request, after writing part of the result.
class ThrowingSvc : public broker::VantrelBrokerRegistrySvc {
 public:
  explicit ThrowingSvc(int kind) : kind_(kind) {}

 protected:
  std::int32_t ServeRequest(std::int32_t op, std::int32_t hive, const std::u16string& a,
                            const std::u16string& b, const std::u16string& c,
                            std::u16string& result) override {
    if (op != OpPing) {
      result = u"partial";
      switch (kind_) {
        case 0:
          throw std::bad_alloc();
        case 1:
          throw std::length_error("basic_string::_M_create");
        default:
          throw 42;
      }
    }
    return broker::VantrelBrokerRegistrySvc::ServeRequest(op, hive, a, b, c, result);
  }

 private:
  int kind_;
};

TEST(RegistrySvcContainmentTest, AnythingThrownIsStatusThreeWithAnEmptyText) {
  for (int kind = 0; kind < 3; ++kind) {
    SCOPED_TRACE(kind);
    ThrowingSvc svc(kind);
    const Reply reply = Call(svc, OpReadString, 0, u"Software\\Vantrel", u"x");
    EXPECT_EQ(reply.status, StatusWin32Failed);
    EXPECT_EQ(reply.text, u"");
    EXPECT_EQ(reply.debug, "[VantrelBroker] request threw; reported as failed\n");
  }
}

ipc::broker_form::Encoder Request(std::int32_t op) {
  const ipc::broker_form::ParamValue params[5] = {
      ipc::broker_form::ParamValue::Scalar(ipc::TypeInt32, op),
      ipc::broker_form::ParamValue::Scalar(ipc::TypeInt32, 0),
      ipc::broker_form::ParamValue::Wide(ipc::TypeWide, u"Software\\Vantrel"),
      ipc::broker_form::ParamValue::Wide(ipc::TypeWide, u"x"),
      ipc::broker_form::ParamValue::Absent(ipc::TypeNoWide)};
  ipc::broker_form::Encoder encoder;
  encoder.Begin(5);
  for (const auto& p : params) encoder.Add(p);
  encoder.Finish(ipc::MsgRequest);
  return encoder;
}

TEST(RegistrySvcContainmentTest, TheChannelAnswersAndGoesOnServing) {
  ThrowingSvc svc(1);
  ipc::TestTransport transport;
  std::vector<std::uint8_t> stream;
  for (const std::int32_t op : {OpReadString, OpPing, OpWriteString}) {
    const ipc::broker_form::Encoder request = Request(op);
    stream.insert(stream.end(), request.Bytes().begin(), request.Bytes().end());
  }
  transport.Deliver(stream);

  struct OnlySvc : ipc::broker_form::ServiceLookup {
    explicit OnlySvc(ipc::broker_form::MsgHandlerBase& handler) : handler_(handler) {}
    ipc::broker_form::MsgHandlerBase* Lookup(std::int32_t id) override {
      return id == ipc::MsgRequest ? &handler_ : nullptr;
    }
    ipc::broker_form::MsgHandlerBase& handler_;
  } lookup(svc);
  testing_support::DebugCapture capture;
  ipc::Channel<ipc::TestTransport, ipc::broker_form::Encoder, ipc::broker_form::Decoder> channel(
      transport, &lookup, nullptr);
  EXPECT_EQ(channel.Receive(), ipc::ResultReadFailed);  // every request served, then the stream ended
  EXPECT_EQ(capture.Finish(),
            "[VantrelBroker] request threw; reported as failed\n"
            "[VantrelBroker] request threw; reported as failed\n");

  ipc::broker_form::Decoder replies;
  replies.Append(transport.sent().data(), transport.sent().size());
  std::vector<std::pair<std::int32_t, std::u16string>> got;
  for (;;) {
    int result = 0;
    while ((result = replies.Run()) == ipc::broker_form::Decoder::Progress) {
    }
    if (result != ipc::broker_form::Decoder::Complete) break;
    ASSERT_EQ(replies.MessageId(), ipc::MsgReply);
    ASSERT_EQ(replies.Count(), 2);
    got.emplace_back(replies.Params()[0].value, replies.Params()[1].wide);
    replies.Reset();
  }
  const std::vector<std::pair<std::int32_t, std::u16string>> expected = {
      {StatusWin32Failed, u""}, {StatusOk, u"pong"}, {StatusWin32Failed, u""}};
  EXPECT_EQ(got, expected);
}

}  // namespace
