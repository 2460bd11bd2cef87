// The host's tables as a caller outside any plug-in sees them: raw records,
// error slots and host objects.
#include "host/tables/table_server.h"

#include <gtest/gtest.h>

#include "tests/support/memory_pdf_model.h"

namespace host {
namespace {

using hostapi::TableId;

class TableServerTest : public ::testing::Test {
 protected:
  // server_ is built from model_, which is declared before it and so constructed first. SetupData
  // gives the core table, through which every other table is reached.
  TableServerTest() : server_(model_) {
    setup_ = server_.SetupData();
    core_ = reinterpret_cast<const CoreHFTRec*>(setup_.coreHFT);
  }

  // Looks a table up the way a plug-in does: its name as an atom, then the extension manager at a
  // version. No error is expected even when the answer is null. The caller must name the record
  // type that matches id.
  template <typename Rec>
  const Rec* Get(TableId id, ASUns32 version) {
    ASErrorCode error = kASErrNone;
    const ASAtom name = core_->ASAtomFromString(&error, hostapi::TableName(id));
    HFT table = core_->ASExtensionMgrGetHFT(&error, name, version);
    EXPECT_EQ(error, kASErrNone);
    return reinterpret_cast<const Rec*>(table);
  }

  ASAtom Atom(const char* text) {
    ASErrorCode error = kASErrNone;
    return core_->ASAtomFromString(&error, text);
  }

  fixtures::MemoryPdfModel model_;
  TableServer server_;
  PISetupDataRec setup_;
  const CoreHFTRec* core_;
};

TEST_F(TableServerTest, ServesEveryTableByNameAndVersion) {
  EXPECT_EQ(setup_.handshakeVersion, HOST_HANDSHAKE_V0200);
  ASSERT_NE(core_, nullptr);
  for (size_t i = 0; i < hostapi::kTableCount; ++i) {
    const auto id = static_cast<TableId>(i);
    const HFTHeader* table = Get<HFTHeader>(id, 0x20000);
    ASSERT_NE(table, nullptr) << hostapi::TableName(id);
    EXPECT_GE(table->version, 0x20000u);
    EXPECT_GE(table->size, sizeof(HFTHeader));
  }
  // A table raised to 0x60000 serves that version but not 0x60001; set to 0, even a request for
  // 0x10000 gets null.
  server_.SetTableVersion(TableId::kCos, 0x60000);
  EXPECT_NE(Get<CosHFTRec>(TableId::kCos, 0x60000), nullptr);
  EXPECT_EQ(Get<CosHFTRec>(TableId::kCos, 0x60001), nullptr);
  server_.SetTableVersion(TableId::kCos, 0);
  EXPECT_EQ(Get<CosHFTRec>(TableId::kCos, 0x10000), nullptr);
  ASErrorCode error = kASErrNone;
  // An unknown table name gives null without setting an error.
  EXPECT_EQ(core_->ASExtensionMgrGetHFT(&error, Atom("NoSuchTable"), 1), nullptr);
  EXPECT_EQ(error, kASErrNone);
}

TEST_F(TableServerTest, AtomsAreStableAndDistinct) {
  // Atoms are case-sensitive, and the empty string gets a real atom; only a null text gives
  // ASAtomNull, with kASErrBadParameter.
  EXPECT_EQ(Atom("Cstring"), Atom("Cstring"));
  EXPECT_NE(Atom("Cstring"), Atom("cstring"));
  EXPECT_NE(Atom(""), ASAtomNull);
  ASErrorCode error = kASErrNone;
  EXPECT_EQ(core_->ASAtomFromString(&error, nullptr), ASAtomNull);
  EXPECT_EQ(error, kASErrBadParameter);
}

TEST_F(TableServerTest, ValidityAndSandboxAnswers) {
  const auto* support = Get<AcroSupportHFTRec>(TableId::kAcroSupport, 0x80000);
  const auto* sandbox = Get<SandboxHFTRec>(TableId::kSandbox, 0x20000);
  ASSERT_NE(sandbox, nullptr);
  ASErrorCode error = kASErrNone;
  // HFTIsValid knows the table the server handed out, but a header built here with the same values
  // is not valid, so identity counts, not content.
  EXPECT_EQ(support->HFTIsValid(&error, &sandbox->header), 1);
  const HFTHeader stranger{0x20000, sizeof(HFTHeader)};
  EXPECT_EQ(support->HFTIsValid(&error, &stranger), 0);
  EXPECT_EQ(sandbox->SbxAppGetIsSandboxed(&error), 0);
  server_.SetSandboxed(true);
  EXPECT_EQ(sandbox->SbxAppGetIsSandboxed(&error), 1);
  server_.SetTableVersion(TableId::kSandbox, 0);
  // Once the sandbox table's version is set to 0, the same table stops being valid.
  EXPECT_EQ(support->HFTIsValid(&error, &sandbox->header), 0);
  EXPECT_EQ(error, kASErrNone);
}

TEST_F(TableServerTest, HostObjectsAreCheckedAndReleasedOnce) {
  auto doc = std::make_shared<fixtures::MemoryDocument>();
  doc->root = fixtures::Catalog(nullptr);
  doc->metadata = "<x/>";
  model_.Add("/a.pdf", doc);

  const auto* support = Get<AcroSupportHFTRec>(TableId::kAcroSupport, 0x80000);
  const auto* pd = Get<PDModelHFTRec>(TableId::kPDModel, 0x60000);
  const auto* meta = Get<PDMetadataHFTRec>(TableId::kPDMetadata, 0x60000);
  const auto* extra = Get<ASExtraHFTRec>(TableId::kASExtra, 0x60000);
  const auto* cos = Get<CosHFTRec>(TableId::kCos, 0x60000);

  ASErrorCode error = kASErrNone;
  // Only the Cstring path type is taken; any other gives null and kASErrBadParameter.
  EXPECT_EQ(support->ASFileSysCreatePathName(&error, nullptr, Atom("DIPath"), "/a.pdf", nullptr), nullptr);
  EXPECT_EQ(error, kASErrBadParameter) << "only Cstring paths";
  error = kASErrNone;
  ASPathName path = support->ASFileSysCreatePathName(&error, nullptr, Atom("Cstring"), "/a.pdf", nullptr);
  ASSERT_NE(path, nullptr);
  PDDoc pdDoc = pd->PDDocOpen(&error, path, nullptr, nullptr, 1);
  ASSERT_NE(pdDoc, nullptr);
  // The path is released after the document opened from it, and the document stays usable.
  support->ASFileSysReleasePath(&error, nullptr, path);
  EXPECT_EQ(error, kASErrNone);
  support->ASFileSysReleasePath(&error, nullptr, path);
  EXPECT_EQ(error, kASErrBadParameter) << "a path is released once";

  // error is reset before each group so each expectation sees only that group's calls.
  error = kASErrNone;
  CosObj root = cos->CosDocGetRoot(&error, pd->PDDocGetCosDoc(&error, pdDoc));
  EXPECT_EQ(cos->CosObjGetType(&error, root), CosDict);
  // A missing key gives a CosNull object, not a null pointer, and no error; asking for a value of
  // the wrong type sets kASErrBadObject.
  CosObj missing = cos->CosDictGet(&error, root, Atom("MarkInfo"));
  EXPECT_EQ(cos->CosObjGetType(&error, missing), CosNull);
  EXPECT_EQ(error, kASErrNone);
  EXPECT_EQ(cos->CosBooleanValue(&error, root), 0);
  EXPECT_EQ(error, kASErrBadObject) << "a dictionary has no boolean value";
  error = kASErrNone;
  // Looking up in a null object gives a null pointer with kASErrBadObject.
  EXPECT_EQ(cos->CosDictGet(&error, missing, Atom("Marked")), nullptr);
  EXPECT_EQ(error, kASErrBadObject) << "null is no dictionary";

  error = kASErrNone;
  ASText text = meta->PDDocGetXAPMetadata(&error, pdDoc);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(extra->ASTextGetEncodedText(&error, text, kASTextEightBit), "<x/>");
  EXPECT_EQ(extra->ASTextGetEncodedText(&error, text, 0), nullptr);
  EXPECT_EQ(error, kASErrBadParameter) << "only the 8-bit format";
  // Two live objects, the document and the text; the path was already released.
  EXPECT_EQ(server_.LiveObjects(), 2u);
  error = kASErrNone;
  extra->ASTextDestroy(&error, text);
  pd->PDDocClose(&error, pdDoc);
  EXPECT_EQ(error, kASErrNone);
  EXPECT_EQ(server_.LiveObjects(), 0u);
  pd->PDDocClose(&error, pdDoc);
  EXPECT_EQ(error, kASErrBadParameter) << "a document is closed once";
}

// Each check asks for the metadata; an open document reads it once, and a
// reading that failed fails again without another try.
TEST_F(TableServerTest, AnOpenDocumentReadsItsMetadataOnce) {
  // good reads its metadata and damaged fails to; each counts its reads in metadataReads.
  auto good = std::make_shared<fixtures::MemoryDocument>();
  good->root = fixtures::Catalog(nullptr);
  good->metadata = "<x/>";
  model_.Add("/good.pdf", good);
  auto damaged = std::make_shared<fixtures::MemoryDocument>();
  damaged->root = fixtures::Catalog(nullptr);
  damaged->metadataDamaged = true;
  model_.Add("/damaged.pdf", damaged);

  const auto* support = Get<AcroSupportHFTRec>(TableId::kAcroSupport, 0x80000);
  const auto* pd = Get<PDModelHFTRec>(TableId::kPDModel, 0x60000);
  const auto* meta = Get<PDMetadataHFTRec>(TableId::kPDMetadata, 0x60000);
  const auto* extra = Get<ASExtraHFTRec>(TableId::kASExtra, 0x60000);
  auto open = [&](const char* path) {
    ASErrorCode error = kASErrNone;
    ASPathName name = support->ASFileSysCreatePathName(&error, nullptr, Atom("Cstring"), path, nullptr);
    PDDoc doc = pd->PDDocOpen(&error, name, nullptr, nullptr, 1);
    // Released right after the open, which the earlier test shows leaves the document usable.
    support->ASFileSysReleasePath(&error, nullptr, name);
    EXPECT_NE(doc, nullptr) << path;
    return doc;
  };
  // The text, or the error raised.
  auto ask = [&](PDDoc doc) -> std::string {
    // Destroys the text after reading it, so no object outlives the call; a null text becomes
    // "error" and the code.
    ASErrorCode error = kASErrNone;
    ASText text = meta->PDDocGetXAPMetadata(&error, doc);
    if (text == nullptr) return "error " + std::to_string(error);
    std::string result = extra->ASTextGetEncodedText(&error, text, kASTextEightBit);
    extra->ASTextDestroy(&error, text);
    return result;
  };

  // Two opens of good.pdf with two asks each: the count goes 1, then 2, one read per open document
  // however many asks.
  for (int opens = 1; opens <= 2; ++opens) {
    PDDoc doc = open("/good.pdf");
    EXPECT_EQ(ask(doc), "<x/>");
    EXPECT_EQ(ask(doc), "<x/>");
    EXPECT_EQ(good->metadataReads, opens) << "once per open document";
    ASErrorCode error = kASErrNone;
    pd->PDDocClose(&error, doc);
  }
  PDDoc doc = open("/damaged.pdf");
  // Both asks fail with kASErrBadObject, yet the count stays at 1: the failure is kept, not read
  // again.
  EXPECT_EQ(ask(doc), "error " + std::to_string(kASErrBadObject));
  EXPECT_EQ(ask(doc), "error " + std::to_string(kASErrBadObject));
  EXPECT_EQ(damaged->metadataReads, 1);
  ASErrorCode error = kASErrNone;
  pd->PDDocClose(&error, doc);
  // Every text was destroyed and every document closed, so no host object is left.
  EXPECT_EQ(server_.LiveObjects(), 0u);
}

}  // namespace
}  // namespace host
