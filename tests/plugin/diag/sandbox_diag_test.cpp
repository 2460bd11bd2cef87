/*
 * Tests the sandbox diagnostic log end to end. Install decides from the token state whether to log
 * at all and writes a single START entry. Note, Trace and WriteEntry then append entries whose
 * header holds a time, the process id, a tag and the most recent Trace checkpoint. Each test
 * begins from test_hooks::Reset with a low-integrity token stubbed and no log file; TearDown
 * removes the file and resets both hooks. Each test matches the whole log text against a regular
 * expression built from EntryPattern, so a missing or extra entry fails it.
 */
#include "plugin/diag/sandbox_diag.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "plugin/diag/diag_platform.h"
#include "plugin/diag/sandbox_diag_for_testing.h"
#include "plugin/sandbox/sandbox_env.h"
#include "plugin/sandbox/sandbox_env_for_testing.h"
#include "tests/support/scoped_temp_folder.h"

namespace sandboxdiag {
namespace {

namespace fs = std::filesystem;

// The log is read in binary mode so that its CRLF line endings reach the comparison unchanged.
std::string ReadLog() {
  std::ifstream in(fs::path(test_hooks::LogPath()), std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

// One entry's expected shape; the time fields are matched by pattern.
std::string EntryPattern(const std::string& tag, const std::string& after, const std::string& message) {
  // Regex metacharacters are prefixed with a backslash ($& is the matched character), so "(none)"
  // becomes "\(none\)" and matches literally.
  auto escape = [](const std::string& text) {
    return std::regex_replace(text, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
  };
  // An entry is "HH:MM:SS.mmm  pid=N  TAG  [after: checkpoint]" then CRLF, the message, CRLF; only
  // the time is matched by digit pattern, because it changes.
  return R"(\d\d:\d\d:\d\d\.\d\d\d  pid=)" + std::to_string(os::ProcessId()) + "  " + tag +
         "  \\[after: " + escape(after) + "\\]\r\n" + escape(message) + "\r\n";
}

class SandboxDiagTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_hooks::Reset();
    sandboxenv::test_hooks::SetTokenState(sandboxenv::Low);
    // The folder is asserted to fit the buffer; logFile_ is where Install should put the log, and
    // any earlier file is removed so the log holds only this test's entries.
    char folder[260];
    const size_t length = os::LogFolder(folder, sizeof(folder));
    ASSERT_GT(length, 0u);
    ASSERT_LT(length, sizeof(folder));
    logFile_ = fs::path(folder) / "VantrelSandboxDiag.log";
    std::error_code ignored;
    fs::remove(logFile_, ignored);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove(logFile_, ignored);
    test_hooks::Reset();
    sandboxenv::test_hooks::ResetTokenState();
  }

  // The START message names the module file; "?" is used when ModuleFileName fails.
  std::string ModuleName() {
    char name[260];
    return os::ModuleFileName(name, sizeof(name)) ? name : "?";
  }

  testing_support::ScopedTempFolder temp_;
  fs::path logFile_;
};

// When the token is not low, Install does nothing and later calls neither write nor record a
// checkpoint, so LastCheckpoint stays "(none)" even after Trace.
TEST_F(SandboxDiagTest, NotLowIntegrityWritesNothing) {
  sandboxenv::test_hooks::SetTokenState(sandboxenv::NotLow);
  Install(sandboxenv::IsLowIntegrity());
  Note("SandboxHFT %u.%u imported", 2u, 0u);
  Trace("pick: ok");
  EXPECT_STREQ(test_hooks::LogPath(), "");
  EXPECT_STREQ(test_hooks::LastCheckpoint(), "(none)");
  EXPECT_FALSE(fs::exists(logFile_));
}

// Install is called twice, but the pattern allows only one START entry.
TEST_F(SandboxDiagTest, InstallWritesOneStartEntryAndNotesFollowTheLayout) {
  Install(sandboxenv::IsLowIntegrity());
  Install(sandboxenv::IsLowIntegrity());
  EXPECT_EQ(fs::path(test_hooks::LogPath()), logFile_);
  Note("SandboxHFT %u.%u imported; SbxAppGetIsSandboxed=%s, process token=%s", 2u, 0u, "true",
       "LOW integrity");
  const std::string expected =
      EntryPattern("START", "(none)", "sandboxdiag installed - Protected Mode is ON [" + ModuleName() + "]") +
      EntryPattern("NOTE", "(none)",
                   "SandboxHFT 2.0 imported; SbxAppGetIsSandboxed=true, process token=LOW integrity");
  const std::string log = ReadLog();
  EXPECT_TRUE(std::regex_match(log, std::regex(expected))) << log;
}

// A TRACE entry already carries its own text as its "after" context, and a null message passed to
// WriteEntry is printed as "(null)".
TEST_F(SandboxDiagTest, TraceSetsTheAfterContextOfItsOwnAndLaterEntries) {
  Install(sandboxenv::IsLowIntegrity());
  Trace("sandboxpick::OpenFile");
  Note("pick result %d", 1);
  Trace("pick: ok");
  WriteEntry("NOTE", nullptr);
  const std::string expected =
      EntryPattern("START", "(none)", "sandboxdiag installed - Protected Mode is ON [" + ModuleName() + "]") +
      EntryPattern("TRACE", "sandboxpick::OpenFile", "sandboxpick::OpenFile") +
      EntryPattern("NOTE", "sandboxpick::OpenFile", "pick result 1") +
      EntryPattern("TRACE", "pick: ok", "pick: ok") + EntryPattern("NOTE", "pick: ok", "(null)");
  const std::string log = ReadLog();
  EXPECT_TRUE(std::regex_match(log, std::regex(expected))) << log;
}

// The note is cut to 1023 characters and the checkpoint to 255 in the "after" field and in
// LastCheckpoint, while the TRACE message itself keeps all 300.
TEST_F(SandboxDiagTest, LongTextsAreCutAtTheirBounds) {
  Install(sandboxenv::IsLowIntegrity());
  const std::string note(1500, 'n');
  Note("%s", note.c_str());
  const std::string checkpoint(300, 'c');
  Trace(checkpoint.c_str());
  const std::string log = ReadLog();
  const std::string start =
      EntryPattern("START", "(none)", "sandboxdiag installed - Protected Mode is ON [" + ModuleName() + "]");
  const std::string expected = start + EntryPattern("NOTE", "(none)", note.substr(0, 1023)) +
                               EntryPattern("TRACE", checkpoint.substr(0, 255), checkpoint);
  EXPECT_TRUE(std::regex_match(log, std::regex(expected))) << log.size();
  EXPECT_EQ(std::string(test_hooks::LastCheckpoint()), checkpoint.substr(0, 255));
}

TEST_F(SandboxDiagTest, NullFormatWritesNothing) {
  Install(sandboxenv::IsLowIntegrity());
  const std::string before = ReadLog();
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat"
#pragma GCC diagnostic ignored "-Wformat-security"
  Note(nullptr);
#pragma GCC diagnostic pop
  EXPECT_EQ(ReadLog(), before);
}

// After the file is deleted, the next Note creates it again holding only that NOTE entry, because
// START is not written a second time.
TEST_F(SandboxDiagTest, DeletedLogIsCreatedAgain) {
  Install(sandboxenv::IsLowIntegrity());
  ASSERT_TRUE(fs::exists(logFile_));
  fs::remove(logFile_);
  Note("after delete");
  EXPECT_TRUE(std::regex_match(ReadLog(), std::regex(EntryPattern("NOTE", "(none)", "after delete"))));
}

}  // namespace
}  // namespace sandboxdiag
