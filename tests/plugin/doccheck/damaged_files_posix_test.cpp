// What the file system can do to a check on POSIX: descriptors over many
// opens, names that are not UTF-8, paths longer than PATH_MAX, and files the
// user may not read.
#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "host/qpdf/qpdf_model.h"
#include "platform/hostapi/host_calls.h"
#include "plugin/doccheck/doccheck.h"
#include "tests/support/damaged_pdfs.h"
#include "tests/support/host_session.h"
#include "tests/support/pdf_fixtures.h"
#include "tests/support/scoped_temp_folder.h"

namespace doccheck {
namespace {

namespace fs = std::filesystem;

// 0 stands for a check that ended without any host error.
constexpr ASErrorCode kOpened = 0;

// The host error a check of `path` ends with, or kOpened.
ASErrorCode CheckError(fixtures::HostSession& session, const std::string& path) {
  // If Open raises, doc stays null; if a later check raises, the document is still closed after
  // the handler.
  ASErrorCode error = kOpened;
  PDDoc doc = nullptr;
  DURING
  doc = session.Open(path);
  IsTagged(doc);
  PdfUaStatus(doc);
  PdfAStatus(doc);
  HANDLER
  error = ERRORCODE;
  END_HANDLER
  if (doc != nullptr) PDDocClose(doc);
  return error;
}

// /proc/self/fd lists this process's open descriptors; the iterator's own descriptor is counted in
// both counts, so the comparison is unaffected.
size_t OpenDescriptors() {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

class DamagedFilesPosixTest : public ::testing::Test {
 protected:
  DamagedFilesPosixTest() : session_(model_) {}
  void SetUp() override { ASSERT_TRUE(session_.ready()); }

  testing_support::ScopedTempFolder temp_;
  host::QpdfModel model_;
  fixtures::HostSession session_;
};

// 10000 checks cycle over the damaged set; if any check kept a descriptor open, the count after
// would differ from the count before, and opened > 0 shows that some checks reach the document at
// all.
TEST_F(DamagedFilesPosixTest, TenThousandChecksKeepNoDescriptor) {
  fixtures::DamagedSetOptions options;
  options.byteFlipFiles = 10;
  const std::vector<fs::path> files = fixtures::WriteDamagedSet(temp_.path() / "set", options);
  ASSERT_FALSE(files.empty());
  const size_t before = OpenDescriptors();
  size_t opened = 0;
  for (int i = 0; i < 10000; ++i) {
    opened += CheckError(session_, files[static_cast<size_t>(i) % files.size()].string()) == kOpened ? 1 : 0;
  }
  EXPECT_GT(opened, 0u);
  EXPECT_EQ(OpenDescriptors(), before);
}

TEST_F(DamagedFilesPosixTest, NameThatIsNotUtf8Opens) {
  fixtures::PdfSpec spec;
  spec.markInfo = fixtures::MarkInfo::kMarkedTrue;
  // The name holds Latin-1 bytes that are not valid UTF-8; POSIX file names are plain bytes, so
  // the check must open the file as named.
  const std::string name = "latin1-caf\xE9-\xFF\xFE.pdf";
  fixtures::WritePdf(temp_.path() / name, spec);
  EXPECT_EQ(CheckError(session_, (temp_.path() / name).string()), kOpened);
}

TEST_F(DamagedFilesPosixTest, PathLongerThanPathMaxFailsToOpen) {
  std::string path = temp_.path().string();
  while (path.size() <= 4200) path += "/" + std::string(200, 'd');
  path += "/file.pdf";
  EXPECT_EQ(CheckError(session_, path), kASErrFileOpen);
}

TEST_F(DamagedFilesPosixTest, UnreadableFileFailsToOpenForAnotherUser) {
  // The readable one shows the other user reaches the folder at all.
  const fs::path readable = temp_.path() / "readable.pdf";
  const fs::path file = temp_.path() / "private.pdf";
  fixtures::WritePdf(readable, fixtures::PdfSpec{});
  fixtures::WritePdf(file, fixtures::PdfSpec{});
  fs::permissions(readable, fs::perms::owner_all | fs::perms::others_read);
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  // The folder is opened to everyone so that the other user can reach both files, while
  // private.pdf stays readable only by its owner.
  fs::permissions(temp_.path(), fs::perms::all);
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // The child switches user and builds its own model and session; its exit code says what went
    // wrong: 3 the switch failed, 2 the readable file did not open, 1 the private file gave
    // anything but kASErrFileOpen, and 0 means all expectations held. _exit keeps the child from
    // running the test framework's exit handlers.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    host::QpdfModel model;
    fixtures::HostSession session(model);
    if (CheckError(session, readable.string()) != kOpened) _exit(2);
    _exit(CheckError(session, file.string()) == kASErrFileOpen ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace doccheck
