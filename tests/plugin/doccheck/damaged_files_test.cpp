// Damaged and hostile PDF files through the host's qpdf model and the checks,
// as the plug-in runs them: each file either answers or fails with a host
// error, nothing else, and a sound file hidden in a huge sparse one still
// answers as it would alone.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "host/qpdf/qpdf_model.h"
#include "platform/hostapi/host_calls.h"
#include "plugin/doccheck/doccheck.h"
#include "tests/support/damaged_pdfs.h"
#include "tests/support/host_session.h"
#include "tests/support/scoped_temp_folder.h"
#include "tests/support/utf8_path.h"

namespace doccheck {
namespace {

namespace fs = std::filesystem;

struct Answer {
  bool opened = false;
  bool tagged = false;
  std::string ua;
  std::string a;
};

Answer Check(fixtures::HostSession& session, const fs::path& file) {
  Answer answer;
  PDDoc doc = nullptr;
  DURING
  doc = session.Open(testing_support::Utf8FromPath(file));
  answer.tagged = IsTagged(doc);
  answer.ua = PdfUaStatus(doc);
  answer.a = PdfAStatus(doc);
  answer.opened = true;
  HANDLER
  END_HANDLER
  if (doc != nullptr) PDDocClose(doc);
  return answer;
}

TEST(DamagedFilesTest, EveryFileAnswersOrFailsAlone) {
  testing_support::ScopedTempFolder temp;
  fixtures::DamagedSetOptions options;
  options.paddedFileSize = uint64_t{3} << 30;
  const std::vector<fs::path> files = fixtures::WriteDamagedSet(temp.path() / "set", options);
  ASSERT_GT(files.size(), 80u);

  host::QpdfModel model;
  fixtures::HostSession session(model);
  ASSERT_TRUE(session.ready());
  size_t answered = 0;
  size_t failed = 0;
  // The host's standard error belongs to its own messages, not qpdf's.
  ::testing::internal::CaptureStderr();
  double slowest = 0;
  std::string slowestName;
  for (const fs::path& file : files) {
    const auto start = std::chrono::steady_clock::now();
    const Answer answer = Check(session, file);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (seconds > slowest) {
      slowest = seconds;
      slowestName = file.filename().string();
    }
    (answer.opened ? answered : failed) += 1;
    if (answer.opened) {
      EXPECT_TRUE(answer.ua == "No" || answer.tagged) << file;
    }
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(answered + failed, files.size());
  // Not every file may fail: repair gets most damaged files back.
  EXPECT_GT(answered, files.size() / 2);
  EXPECT_GT(failed, 0u);
  std::printf("damaged set: %zu files, %zu answered, %zu failed; slowest %s %.3f s\n", files.size(), answered,
              failed, slowestName.c_str(), slowest);
}

TEST(DamagedFilesTest, SoundPartsStillAnswer) {
  testing_support::ScopedTempFolder temp;
  fixtures::DamagedSetOptions options;
  options.paddedFileSize = uint64_t{3} << 30;
  options.byteFlipFiles = 0;
  const fs::path dir = temp.path() / "set";
  fixtures::WriteDamagedSet(dir, options);

  host::QpdfModel model;
  fixtures::HostSession session(model);
  ASSERT_TRUE(session.ready());
  struct Case {
    const char* file;
    bool tagged;
  } cases[] = {
      {"padded.pdf", true},
      {"classic-shifted-objects.pdf", true},
      {"objstm-startxref-999999999999.pdf", true},
      {"classic-startxref-7.pdf", true},
  };
  for (const Case& c : cases) {
    const Answer answer = Check(session, dir / c.file);
    EXPECT_TRUE(answer.opened) << c.file;
    EXPECT_EQ(answer.tagged, c.tagged) << c.file;
  }
  EXPECT_FALSE(Check(session, dir / "empty.pdf").opened);
  EXPECT_FALSE(Check(session, dir / "not-a-pdf.pdf").opened);
}

}  // namespace
}  // namespace doccheck
