/*
 * Checks a file input source that reads through fixed-size blocks against qpdf's in-memory
 * BufferInputSource holding the same bytes. The fixture writes a file of random text whose
 * carriage returns and line feeds also straddle every block boundary. One test replays a long
 * random run of seeks, reads, end-of-line skips and unreads on both sources and compares every
 * result. The others check the count of system reads, the error reported when an open fails, seeks
 * outside the offset range, and opening a UTF-8 path beyond ASCII.
 */
#include "host/qpdf/block_input_source.h"

#include <gtest/gtest.h>
#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>

#include "tests/support/scoped_temp_folder.h"
#include "tests/support/utf8_path.h"

namespace host {
namespace {

namespace fs = std::filesystem;

class BlockInputSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = temp_.path() / "block_input.bin";
    // Several blocks of text with line ends of every kind, and runs of them
    // across block boundaries.
    std::mt19937 random(42);
    // sizeof counts the terminating NUL, so the modulo below uses sizeof - 1 and draws only the
    // printable characters and line ends.
    const char alphabet[] = "abcdefgh \r\n\r\n";
    // Five whole blocks plus 123 bytes, so the last block is partial and the file size is not a
    // multiple of the block size.
    for (size_t i = 0; i < 5 * BlockInputSource::kBlockSize + 123; ++i) {
      bytes_ += alphabet[random() % (sizeof(alphabet) - 1)];
    }
    // Each replacement starts two bytes before a block boundary: a CR LF ends one block and
    // another begins the next. The fifth boundary lies inside the 123-byte tail.
    for (size_t b = 1; b <= 5; ++b) bytes_.replace(b * BlockInputSource::kBlockSize - 2, 4, "\r\n\r\n");
    // Binary mode keeps each line end byte for byte, with no newline translation.
    std::ofstream(path_, std::ios::binary).write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
  }
  // Open takes a UTF-8 string, so fixture paths pass through the same conversion the host uses.
  std::string Utf8(const fs::path& path) const { return testing_support::Utf8FromPath(path); }

  testing_support::ScopedTempFolder temp_;
  fs::path path_;
  std::string bytes_;
};

// Any sequence of operations gives what qpdf's own in-memory source gives.
TEST_F(BlockInputSourceTest, BehavesLikeAnInMemorySource) {
  FileOpenError error = FileOpenError::kNone;
  auto ours = BlockInputSource::Open(Utf8(path_), &error);
  ASSERT_NE(ours, nullptr) << static_cast<int>(error);
  BufferInputSource reference("reference", bytes_);
  std::mt19937 random(7);
  const auto size = static_cast<qpdf_offset_t>(bytes_.size());
  for (int step = 0; step < 20000; ++step) {
    // One draw picks the operation and the same arguments go to both sources, so the two must
    // agree on tell after every step.
    switch (random() % 6) {
      case 0: {
        // Up to nine bytes past the end, so seeks beyond the end are covered too.
        const qpdf_offset_t to = static_cast<qpdf_offset_t>(random() % (bytes_.size() + 10));
        ours->seek(to, SEEK_SET);
        reference.seek(to, SEEK_SET);
        break;
      }
      case 1: {
        const qpdf_offset_t back = -static_cast<qpdf_offset_t>(random() % 200);
        // A backward seek landing before zero throws, so such steps are skipped, not replayed.
        if (reference.tell() + back < 0) break;
        ours->seek(back, SEEK_CUR);
        reference.seek(back, SEEK_CUR);
        break;
      }
      case 2: {
        const qpdf_offset_t from = -static_cast<qpdf_offset_t>(random() % 3000);
        ours->seek(from, SEEK_END);
        reference.seek(from, SEEK_END);
        break;
      }
      case 3: {
        // Mostly short reads, now and then one bigger than a block.
        const size_t length =
            random() % 10 == 0 ? BlockInputSource::kBlockSize + random() % 5000 : random() % 300;
        std::string a(length, '\0'), b(length, '\0');
        const size_t na = ours->read(a.data(), length);
        const size_t nb = reference.read(b.data(), length);
        ASSERT_EQ(na, nb) << "step " << step;
        // Only the first na bytes were written by read, so the comparison stops there.
        ASSERT_EQ(a.substr(0, na), b.substr(0, nb)) << "step " << step;
        ASSERT_EQ(ours->getLastOffset(), reference.getLastOffset()) << "step " << step;
        break;
      }
      case 4:
        ASSERT_EQ(ours->findAndSkipNextEOL(), reference.findAndSkipNextEOL()) << "step " << step;
        break;
      case 5:
        ours->unreadCh('x');
        reference.unreadCh('x');
        break;
    }
    ASSERT_EQ(ours->tell(), reference.tell()) << "step " << step;
  }
  EXPECT_EQ(ours->size(), size);
}

// The offsets 0, 3, 6 up to 999 give 334 one-byte reads, and the test expects a single system read
// for all of them.
TEST_F(BlockInputSourceTest, ShortReadsOfOneBlockCostOneSystemRead) {
  FileOpenError error = FileOpenError::kNone;
  auto source = BlockInputSource::Open(Utf8(path_), &error);
  ASSERT_NE(source, nullptr);
  char c = 0;
  for (qpdf_offset_t at = 0; at < 1000; at += 3) {
    source->seek(at, SEEK_SET);
    ASSERT_EQ(source->read(&c, 1), 1u);
    EXPECT_EQ(c, bytes_[static_cast<size_t>(at)]);
  }
  EXPECT_EQ(source->preads(), 1u);
}

TEST_F(BlockInputSourceTest, OpenFailuresSayWhy) {
  const struct {
    std::string path;
    FileOpenError expected;
  } cases[] = {
      {Utf8(path_) + ".missing", FileOpenError::kNotFound},
      {Utf8(temp_.path() / "no_such_folder" / "file.pdf"), FileOpenError::kNotFound},
      {Utf8(temp_.path()), FileOpenError::kIsDirectory},
      {"", FileOpenError::kNotFound},
  };
  // Each failing open must return null and set the reason that the case expects.
  for (const auto& c : cases) {
    FileOpenError error = FileOpenError::kNone;
    EXPECT_EQ(BlockInputSource::Open(c.path, &error), nullptr) << c.path;
    EXPECT_EQ(error, c.expected) << c.path;
  }
  FileOpenError error = FileOpenError::kNone;
  auto source = BlockInputSource::Open(Utf8(path_), &error);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(error, FileOpenError::kNone);
  // An absolute seek to a negative offset throws, as a relative seek before the start would.
  EXPECT_THROW(source->seek(-1, SEEK_SET), std::runtime_error);
}

// qpdf seeks past a stream by its declared /Length, which a damaged file can
// set to any 64-bit number: a seek beyond the offset type fails as a seek
// before the start does, and leaves the position where it was.
TEST_F(BlockInputSourceTest, SeeksBeyondTheOffsetRangeFail) {
  FileOpenError error = FileOpenError::kNone;
  auto source = BlockInputSource::Open(Utf8(path_), &error);
  ASSERT_NE(source, nullptr);
  constexpr qpdf_offset_t kMax = std::numeric_limits<qpdf_offset_t>::max();
  constexpr qpdf_offset_t kMin = std::numeric_limits<qpdf_offset_t>::min();
  const struct {
    qpdf_offset_t offset;
    int whence;
  } cases[] = {
      {kMax, SEEK_CUR}, {kMax, SEEK_END}, {kMax - 100, SEEK_CUR}, {kMin, SEEK_CUR}, {kMin, SEEK_END}};
  for (const auto& c : cases) {
    // Each case starts from 251, so the tell check shows that the failed seek left the position
    // unchanged.
    source->seek(251, SEEK_SET);
    EXPECT_THROW(source->seek(c.offset, c.whence), std::runtime_error) << c.offset << " whence " << c.whence;
    EXPECT_EQ(source->tell(), 251);
  }
  // The largest offset itself is a position; reading there gives nothing.
  source->seek(kMax, SEEK_SET);
  char c = 0;
  EXPECT_EQ(source->read(&c, 1), 0u);
  // A zero relative seek after the empty read must not move the position, which stays at kMax.
  source->seek(0, SEEK_CUR);
  EXPECT_EQ(source->tell(), kMax);
}

// Host paths are UTF-8; a name beyond ASCII opens and reads the same bytes.
TEST_F(BlockInputSourceTest, OpensANonAsciiName) {
  // The name is built from escaped UTF-8 byte sequences and split into two literals.
  const std::string name =
      "\xC3\xBC"
      "ber \xD0\xB4\xD0\xBE\xD0\xBA \xE6\x96\x87\xE6\x9B\xB8.bin";
  const fs::path renamed = temp_.path() / testing_support::PathFromUtf8(name);
  fs::copy_file(path_, renamed);
  FileOpenError error = FileOpenError::kNone;
  // Joining with "/" passes a UTF-8 string directly, not a path converted through fs::path.
  auto source = BlockInputSource::Open(Utf8(temp_.path()) + "/" + name, &error);
  ASSERT_NE(source, nullptr) << static_cast<int>(error);
  EXPECT_EQ(source->size(), static_cast<qpdf_offset_t>(bytes_.size()));
  std::string head(100, '\0');
  ASSERT_EQ(source->read(head.data(), head.size()), head.size());
  EXPECT_EQ(head, bytes_.substr(0, head.size()));
}

}  // namespace
}  // namespace host
