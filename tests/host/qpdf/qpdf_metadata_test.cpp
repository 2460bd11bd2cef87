// The qpdf model's metadata reader over real files, through the PDMetadata
// table: each document's packet is read whole, or the document's checks fail
// with the reason the open journal records. Bounds and the memory seam are
// the model's.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/model/open_journal.h"
#include "host/qpdf/qpdf_model.h"
#include "host/tables/table_server.h"
#include "tests/support/pdf_fixtures.h"
#include "tests/support/scoped_temp_folder.h"
#include "tests/support/utf8_path.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using hostapi::TableId;

constexpr std::size_t kKiB = std::size_t{1} << 10;
constexpr std::size_t kMiB = std::size_t{1} << 20;
// Twice the bound in zeros, from about 128 KB of compressed bytes.
constexpr std::uint64_t kBombSize = std::uint64_t{2} * kMetadataBound;

const std::string kPastBound = "its metadata is larger than 64 MiB";
const std::string kNoMemory = "not enough memory to read its metadata";

std::string Packet() {
  return fixtures::XmpPacket("pdfuaid:part=\"1\" pdfaid:part=\"2\" pdfaid:conformance=\"B\"");
}

fixtures::PdfSpec Tagged() {
  fixtures::PdfSpec spec;
  spec.markInfo = fixtures::MarkInfo::kMarkedTrue;
  return spec;
}

fixtures::PdfSpec Encoded(std::string bytes, std::string filter) {
  fixtures::PdfSpec spec = Tagged();
  spec.encodedMetadata = std::move(bytes);
  spec.encodedMetadataFilter = std::move(filter);
  return spec;
}

// What the host told about one document's metadata: the PDMetadata table's
// answer (asked twice) and the open journal's record once it was closed.
struct Told {
  ASErrorCode error = kASErrNone;
  std::optional<std::string> text;  // none: no text object
  ASErrorCode againError = kASErrNone;
  std::optional<std::string> againText;
  std::vector<OpenRecord> records;
};

template <typename Rec>
const Rec* Table(const CoreHFTRec* core, TableId id) {
  ASErrorCode error = kASErrNone;
  const ASAtom name = core->ASAtomFromString(&error, hostapi::TableName(id));
  return reinterpret_cast<const Rec*>(core->ASExtensionMgrGetHFT(&error, name, 0x60000));
}

Told Read(const fs::path& file, MetadataLimits limits) {
  QpdfModel model(limits);
  TableServer server(model);
  OpenJournal journal;
  Told told;
  journal.Subscribe([&](const OpenRecord& record) { told.records.push_back(record); });
  server.SetOpenJournal(&journal);
  const auto* core = reinterpret_cast<const CoreHFTRec*>(server.SetupData().coreHFT);
  const auto* support = Table<AcroSupportHFTRec>(core, TableId::kAcroSupport);
  const auto* pd = Table<PDModelHFTRec>(core, TableId::kPDModel);
  const auto* meta = Table<PDMetadataHFTRec>(core, TableId::kPDMetadata);
  const auto* extra = Table<ASExtraHFTRec>(core, TableId::kASExtra);

  ASErrorCode error = kASErrNone;
  const std::string path = testing_support::Utf8FromPath(file);
  ASPathName pathName = support->ASFileSysCreatePathName(
      &error, nullptr, core->ASAtomFromString(&error, "Cstring"), path.c_str(), nullptr);
  PDDoc doc = pd->PDDocOpen(&error, pathName, nullptr, nullptr, 1);
  support->ASFileSysReleasePath(&error, nullptr, pathName);
  EXPECT_NE(doc, nullptr) << path << ": host error " << error;
  if (doc == nullptr) return told;
  auto ask = [&](ASErrorCode* slot, std::optional<std::string>* text) {
    const ASText answer = meta->PDDocGetXAPMetadata(slot, doc);
    if (answer == nullptr) return;
    ASErrorCode unused = kASErrNone;
    *text = extra->ASTextGetEncodedText(&unused, answer, kASTextEightBit);
    extra->ASTextDestroy(&unused, answer);
  };
  ask(&told.error, &told.text);
  ask(&told.againError, &told.againText);
  pd->PDDocClose(&error, doc);
  EXPECT_EQ(server.LiveObjects(), 0u);
  return told;
}

class QpdfMetadataTest : public ::testing::Test {
 protected:
  fs::path Write(const std::string& name, const fixtures::PdfSpec& spec) {
    const fs::path file = temp_.path() / name;
    fixtures::WritePdf(file, spec);
    return file;
  }

  testing_support::ScopedTempFolder temp_;
};

TEST_F(QpdfMetadataTest, APacketIsReadWholeOrTheChecksFailWithTheReason) {
  fixtures::PdfSpec flate = Tagged();
  flate.metadata = Packet();
  flate.flateMetadata = true;
  fixtures::PdfSpec plain = Tagged();
  plain.metadata = std::string(4 * kKiB, ' ');
  const fs::path packet = Write("packet.pdf", flate);
  const fs::path none = Write("none.pdf", Tagged());
  const fs::path plainLong = Write("plain.pdf", plain);
  const fs::path image = Write("image.pdf", Encoded(std::string(4 * kKiB, 'i'), "/DCTDecode"));
  const fs::path atBound =
      Write("at-bound.pdf", Encoded(fixtures::DeflatedPadded(Packet(), kMetadataBound, ' '), "/FlateDecode"));
  const fs::path pastBound = Write(
      "past-bound.pdf", Encoded(fixtures::DeflatedPadded(Packet(), kMetadataBound + 1, ' '), "/FlateDecode"));
  const fs::path bomb =
      Write("bomb.pdf", Encoded(fixtures::DeflatedPadded(Packet(), kBombSize, '\0'), "/FlateDecode"));
  ASSERT_LT(fs::file_size(bomb), 1 * kMiB);

  const MetadataLimits standard;
  MetadataLimits roomy;  // as though there were no bound
  roomy.bound = static_cast<std::size_t>(kBombSize);
  MetadataLimits small;
  small.bound = 1 * kKiB;
  MetadataLimits scarce;  // allocations past 1 MiB fail
  scarce.memory = 1 * kMiB;

  enum class Answer { kPacket, kNone, kFailure };
  const std::size_t whole = Packet().size();
  const struct {
    const char* what;
    fs::path file;
    MetadataLimits limits;
    Answer answer;
    std::size_t size;    // kPacket: the text's length (it starts with the packet)
    std::string reason;  // kFailure: the journal's reason
  } rows[] = {
      {"a packet", packet, standard, Answer::kPacket, whole, ""},
      {"no metadata", none, standard, Answer::kNone, 0, ""},
      {"a packet as large as the bound", atBound, standard, Answer::kPacket, kMetadataBound, ""},
      {"a packet one byte past the bound", pastBound, standard, Answer::kFailure, 0, kPastBound},
      {"a bomb", bomb, standard, Answer::kFailure, 0, kPastBound},
      // Read whole, the bomb is a well-formed PDF/UA and PDF/A claim (its
      // zeros are dropped from the text): only the bound refuses it.
      {"a bomb within a bound it fits", bomb, roomy, Answer::kPacket, whole, ""},
      {"a bomb when memory runs out", bomb, scarce, Answer::kFailure, 0, kNoMemory},
      {"a large packet when memory runs out", atBound, scarce, Answer::kFailure, 0, kNoMemory},
      {"a small packet when memory is scarce", packet, scarce, Answer::kPacket, whole, ""},
      {"an unfiltered packet past a small bound", plainLong, small, Answer::kFailure, 0,
       "its metadata is larger than 1 KiB"},
      // Data left encoded is no text, and is not read at all.
      {"undecoded data past a small bound", image, small, Answer::kNone, 0, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const Told told = Read(row.file, row.limits);
    ASSERT_EQ(told.records.size(), 1u);
    const OpenRecord& record = told.records[0];
    switch (row.answer) {
      case Answer::kPacket:
        EXPECT_EQ(told.error, kASErrNone);
        ASSERT_TRUE(told.text.has_value());
        EXPECT_EQ(told.text->size(), row.size);
        EXPECT_EQ(told.text->compare(0, whole, Packet()), 0);
        EXPECT_EQ(record.outcome, OpenOutcome::kOpened);
        break;
      case Answer::kNone:
        EXPECT_EQ(told.error, kASErrNone);
        EXPECT_FALSE(told.text.has_value());
        EXPECT_EQ(record.outcome, OpenOutcome::kOpened);
        break;
      case Answer::kFailure:
        EXPECT_EQ(told.error, kASErrNoMemory);
        EXPECT_FALSE(told.text.has_value());
        EXPECT_EQ(record.outcome, OpenOutcome::kChecksFailed);
        EXPECT_EQ(record.reason, row.reason);
        EXPECT_EQ(record.error, kASErrNoMemory);
        break;
    }
    // The second question gets the first one's answer.
    EXPECT_EQ(told.againError, told.error);
    EXPECT_EQ(told.againText, told.text);
  }
}

}  // namespace
}  // namespace host
