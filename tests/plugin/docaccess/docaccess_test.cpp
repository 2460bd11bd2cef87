// Document access through the host's tables: the direct open, and in the
// sandbox the temporary copy that is opened instead and deleted afterwards.
#include "plugin/docaccess/docaccess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/hostapi/host_calls.h"
#include "platform/temp_files.h"
#include "plugin/doccheck/doccheck.h"
#include "plugin/sandbox/sandbox_env_for_testing.h"
#include "tests/support/file_pdf_model.h"
#include "tests/support/host_session.h"
#include "tests/support/scoped_temp_folder.h"

namespace docaccess {
namespace {

namespace fs = std::filesystem;

class DocAccessTest : public ::testing::Test {
 protected:
  // session_ is built over model_, which works only because model_ is declared before session_ and
  // members are initialized in declaration order.
  DocAccessTest() : session_(model_) {}

  void SetUp() override {
    ASSERT_TRUE(session_.ready());
    source_ = temp_.path() / "source";
    fs::create_directories(source_);
    // CopyName appends the file name directly to this string, so the folder must end in a
    // separator.
    tempFolder_ = platform::TempFolder();
    ASSERT_FALSE(tempFolder_.empty());
  }
  void TearDown() override {
    sandboxenv::test_hooks::ResetTokenState();
    // Every path and document the host handed out during the test must have been released.
    EXPECT_EQ(session_.server().LiveObjects(), 0u) << "a path or document was not released";
  }

  void Sandboxed(bool low) {
    // The stubbed token state decides whether Open treats the process as sandboxed.
    sandboxenv::test_hooks::SetTokenState(low ? sandboxenv::Low : sandboxenv::NotLow);
  }
  // The sandbox cannot read the source folder; the temporary folder it can.
  void RefuseSourceFolder() {
    const std::string refused = source_.string();
    // rfind(refused, 0) == 0 is a prefix test, so every file under the source folder is refused,
    // while copies in the temporary folder still open.
    model_.RefuseWhen([refused](const std::string& path) { return path.rfind(refused, 0) == 0; });
  }
  std::string Source(const std::string& name, std::string_view kind) {
    fixtures::WriteFixtureFile(source_ / name, kind);
    return (source_ / name).string();
  }
  std::string CopyName(long number) const {
    // For process 4242 and number 3 this gives "<temp>VantrelVerilune-4242-3.pdf".
    return tempFolder_ + "VantrelVerilune-" + std::to_string(platform::ProcessId()) + "-" +
           std::to_string(number) + ".pdf";
  }
  // The number in a copy's name; -1 when it is not one of ours.
  long NumberOf(const std::string& copy) const {
    // The prefix is CopyName(0) without its trailing "0.pdf" (5 characters), and stol stops at
    // ".pdf"; for example, "...-4242-7.pdf" gives 7.
    const std::string prefix = CopyName(0).substr(0, CopyName(0).size() - 5);
    if (copy.rfind(prefix, 0) != 0) return -1;
    return std::stol(copy.substr(prefix.size()));
  }
  // No copy of ours is left in the temporary folder (on Windows the source
  // folder lies in it too).
  bool NoCopyLeft() const {
    // Any file starting with VantrelVerilune- counts, whatever process made it.
    for (const fs::directory_entry& entry : fs::directory_iterator(tempFolder_)) {
      if (entry.path().filename().string().rfind("VantrelVerilune-", 0) == 0) return false;
    }
    return true;
  }

  testing_support::ScopedTempFolder temp_;
  fixtures::FilePdfModel model_;
  fixtures::HostSession session_;
  fs::path source_;
  std::string tempFolder_;
};

// A password-protected file, a text file, a missing file and a folder must each give nullptr
// instead of raising.
TEST_F(DocAccessTest, EveryWayOfNotOpeningGivesNone) {
  Sandboxed(false);
  const std::string cases[] = {Source("password.pdf", fixtures::kPassword), Source("text.pdf", "not a pdf"),
                               (source_ / "missing.pdf").string(), source_.string()};
  for (const std::string& path : cases) {
    EXPECT_EQ(OpenByPath(path), nullptr) << path;
  }
}

TEST_F(DocAccessTest, NotSandboxedMissingFileMakesNoCopy) {
  Sandboxed(false);
  std::string copy;
  EXPECT_EQ(Open((source_ / "missing.pdf").string(), copy), nullptr);
  EXPECT_TRUE(copy.empty());
  // A null document with an empty copy name must pass through cleanup without failing.
  CloseAndCleanUp(nullptr, copy);
  EXPECT_TRUE(NoCopyLeft());
}

// Outside the sandbox a refused open is not retried through a copy.
TEST_F(DocAccessTest, NotSandboxedRefusedOpenIsFinal) {
  Sandboxed(false);
  RefuseSourceFolder();
  std::string copy;
  EXPECT_EQ(Open(Source("a.pdf", fixtures::kTaggedOnly), copy), nullptr);
  EXPECT_TRUE(copy.empty());
  EXPECT_TRUE(NoCopyLeft());
}

TEST_F(DocAccessTest, SandboxedReadableFileOpensWhereItLies) {
  Sandboxed(true);
  const std::string path = Source("a.pdf", fixtures::kTaggedOnly);
  std::string copy;
  PDDoc doc = Open(path, copy);
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(copy.empty());
  EXPECT_TRUE(NoCopyLeft());
  // A readable file is opened once, at its own path.
  EXPECT_EQ(model_.Opened(), std::vector<std::string>{path});
  CloseAndCleanUp(doc, copy);
}

TEST_F(DocAccessTest, SandboxedRefusedOpenGoesThroughATemporaryCopy) {
  Sandboxed(true);
  RefuseSourceFolder();
  const std::string path = Source("a.pdf", fixtures::kTaggedUaA);
  std::string copy;
  PDDoc doc = Open(path, copy);
  ASSERT_NE(doc, nullptr);
  ASSERT_GT(NumberOf(copy), 0) << copy;
  EXPECT_EQ(copy, CopyName(NumberOf(copy)));
  EXPECT_TRUE(fs::is_regular_file(copy));
  // The model records the refused attempt on the source first, then the open of the copy.
  EXPECT_EQ(model_.Opened(), (std::vector<std::string>{path, copy}));
  // The checks on the copy report the source's own declarations.
  EXPECT_TRUE(doccheck::IsTagged(doc));
  EXPECT_EQ(doccheck::PdfUaStatus(doc), "PDF/UA-1");
  EXPECT_EQ(doccheck::PdfAStatus(doc), "PDF/A-2b");
  CloseAndCleanUp(doc, copy);
  EXPECT_FALSE(fs::exists(copy));
  EXPECT_TRUE(fs::exists(path));
}

TEST_F(DocAccessTest, CopyThatDoesNotOpenIsStillNamedAndDeleted) {
  Sandboxed(true);
  RefuseSourceFolder();
  std::string copy;
  // The copy is made before it fails to open, so its name is still returned and the caller must
  // delete it.
  EXPECT_EQ(Open(Source("a.pdf", "not a pdf"), copy), nullptr);
  ASSERT_FALSE(copy.empty());
  EXPECT_TRUE(fs::exists(copy));
  CloseAndCleanUp(nullptr, copy);
  EXPECT_FALSE(fs::exists(copy));
}

// Numbers go up by one for each attempt; the failed attempt uses n + 1 without touching its
// output, so the next copy gets n + 2.
TEST_F(DocAccessTest, CopiesAreNumberedOnAndAFailedAttemptUsesANumber) {
  Sandboxed(true);
  std::string first;
  ASSERT_TRUE(MakeTempCopy(Source("a.pdf", fixtures::kUntagged), first));
  const long n = NumberOf(first);
  ASSERT_GT(n, 0);

  std::string failed = "unchanged";
  EXPECT_FALSE(MakeTempCopy((source_ / "missing.pdf").string(), failed));
  EXPECT_EQ(failed, "unchanged");

  std::string third;
  ASSERT_TRUE(MakeTempCopy(Source("b.pdf", fixtures::kUntagged), third));
  EXPECT_EQ(third, CopyName(n + 2));
  CloseAndCleanUp(nullptr, first);
  CloseAndCleanUp(nullptr, third);
  EXPECT_TRUE(NoCopyLeft());
}

// The damaged document opens, but IsTagged raises a host error; cleanup afterwards must still
// close it and delete its copy.
TEST_F(DocAccessTest, HostErrorDuringTheChecksStillClosesAndDeletes) {
  Sandboxed(true);
  RefuseSourceFolder();
  std::string copy;
  PDDoc doc = Open(Source("a.pdf", fixtures::kDamaged), copy);
  ASSERT_NE(doc, nullptr);
  bool raised = false;
  DURING
  doccheck::IsTagged(doc);
  HANDLER
  raised = true;
  END_HANDLER
  EXPECT_TRUE(raised);
  CloseAndCleanUp(doc, copy);
  EXPECT_FALSE(fs::exists(copy));
}

TEST_F(DocAccessTest, CloseIgnoresAHostErrorAndAMissingCopy) {
  // A handle the host never gave out makes PDDocClose raise.
  const PDDoc unknown = reinterpret_cast<PDDoc>(&source_);
  bool hostRaised = false;
  DURING
  PDDocClose(unknown);
  HANDLER
  hostRaised = true;
  END_HANDLER
  ASSERT_TRUE(hostRaised);
  // The same close in CloseAndCleanUp reaches no guarded region of its caller.
  const std::string missing = tempFolder_ + "never-made.pdf";
  bool callerRaised = false;
  DURING
  CloseAndCleanUp(unknown, missing);
  HANDLER
  callerRaised = true;
  END_HANDLER
  EXPECT_FALSE(callerRaised);
  EXPECT_FALSE(fs::exists(missing));
}

}  // namespace
}  // namespace docaccess
