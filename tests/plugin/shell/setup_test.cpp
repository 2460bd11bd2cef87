// The plug-in's setup against the stand-in host, in this test program.
#include <gtest/gtest.h>

#include "host/tables/table_server.h"
#include "platform/hostapi/host_error.h"
#include "platform/hostapi/module_tables.h"
#include "plugin/shell/host_tables.h"
#include "plugin/shell/plugin_entry.h"
#include "tests/support/memory_pdf_model.h"

namespace plugin {
namespace {

using hostapi::TableId;
using Requests = std::vector<std::pair<std::string, ASUns32>>;

// Every table request SetupSdk makes, as (name, minimum version), in the order it makes them.
// AcroSupport is asked for twice, first at 0x60000 and then at 0x80000. The refusal cases compare
// against prefixes of this list, so each entry's position counts: PDSysFont is eighth, so refusing
// it leaves exactly 8 requests.
const Requests kAllRequests = {
    {"AcroSupport", 0x60000},  {"AcroSupport", 0x80000}, {"Core", 0x50000},
    {"Cos", 0x60000},          {"PDModel", 0x60000},     {"PDFEditWrite", 0x60000},
    {"PDFEditRead", 0x60000},  {"PDSysFont", 0x40000},   {"PagePDEContent", 0x60000},
    {"AcroView", 0x60000},     {"PDSWrite", 0x60000},    {"PDSRead", 0x60000},
    {"Win", 0x50000},          {"ASExtra", 0x60000},     {"PDMetadata", 0x60000},
    {"AcroColorHFT", 0x60000},
};

class SetupTest : public ::testing::Test {
 protected:
  // server_ takes model_ here, so model_ must stay declared before server_ for it to be built
  // first.
  SetupTest() : server_(model_) {}

  // Builds a fresh setup record from the server on each call, so one test's setup does not reuse
  // another's record.
  ASBool RunSetup() {
    PISetupDataRec setup = server_.SetupData();
    return SetupSdk(HOST_HANDSHAKE_V0200, &setup);
  }

  fixtures::MemoryPdfModel model_;
  host::TableServer server_;
};

TEST_F(SetupTest, ImportsEveryRequiredTableInOrderAtItsMinimumVersion) {
  ASSERT_EQ(RunSetup(), 1);
  EXPECT_EQ(server_.Requests(), kAllRequests);
  // Setup stores its results in the process-wide hostapi::Tables(), so the checks read that global
  // rather than anything the fixture returns.
  for (const RequiredTable& t : kOtherRequiredTables) {
    EXPECT_NE(hostapi::Tables().tables[hostapi::Index(t.id)], nullptr) << hostapi::TableName(t.id);
  }
  EXPECT_NE(hostapi::Tables().extensionId, nullptr);
  // The optional sandbox table is not part of setup.
  EXPECT_EQ(hostapi::Tables().tables[hostapi::Index(TableId::kSandbox)], nullptr);
}

// The server answers at a version other than the one asked for, and setup must record the answered
// one. Cos answers 0x70000 against a request of 0x60000.
TEST_F(SetupTest, RecordsTheVersionTheHostSupplied) {
  server_.SetTableVersion(TableId::kCos, 0x70000);
  server_.SetTableVersion(TableId::kPDSysFont, 0x40000);
  // 0x80000 meets both AcroSupport requests, so setup goes on past the second one.
  server_.SetTableVersion(TableId::kAcroSupport, 0x80000);
  ASSERT_EQ(RunSetup(), 1);
  EXPECT_EQ(hostapi::Tables().versions[hostapi::Index(TableId::kCos)], 0x70000u);
  EXPECT_EQ(hostapi::Tables().versions[hostapi::Index(TableId::kPDSysFont)], 0x40000u);
  EXPECT_EQ(hostapi::Tables().versions[hostapi::Index(TableId::kAcroSupport)], 0x80000u);
}

TEST_F(SetupTest, RefusesAHostMissingARequiredTable) {
  struct Case {
    TableId table;
    ASUns32 version;
    size_t requests;  // how far the import got
  };
  // AcroSupport at 0x70000 passes the 0x60000 request and fails the 0x80000 one, giving 2
  // requests; at 0x50000 it fails the first, giving 1. AcroColor is last, at 16, and version 0
  // withholds it.
  const Case cases[] = {
      {TableId::kAcroSupport, 0x70000, 2},                                // known, but older than 8.0
      {TableId::kAcroSupport, 0x50000, 1},                                // not even at 6.0
      {TableId::kPDMetadata, 0x50000, 15}, {TableId::kAcroColor, 0, 16},  // withheld
      {TableId::kPDSysFont, 0x30000, 8},
  };
  for (const Case& c : cases) {
    // Each case gets its own model and server, so requests do not pile up from case to case.
    fixtures::MemoryPdfModel model;
    host::TableServer server(model);
    server.SetTableVersion(c.table, c.version);
    PISetupDataRec setup = server.SetupData();
    EXPECT_EQ(SetupSdk(HOST_HANDSHAKE_V0200, &setup), 0) << hostapi::TableName(c.table);
    // Only a prefix is expected, because the import stops at the first refused table and asks for
    // nothing after it.
    EXPECT_EQ(server.Requests(), Requests(kAllRequests.begin(), kAllRequests.begin() + c.requests))
        << hostapi::TableName(c.table);
  }
}

TEST_F(SetupTest, LoadsWithoutTheSandboxTable) {
  // Version 0 withholds the sandbox table, and setup must still accept.
  server_.SetTableVersion(TableId::kSandbox, 0);
  EXPECT_EQ(RunSetup(), 1);
}

// Three refusals: a wrong handshake argument, a wrong handshakeVersion inside the record, and a
// null record.
TEST_F(SetupTest, AcceptsOnlyHandshakeTwoPointZero) {
  PISetupDataRec setup = server_.SetupData();
  EXPECT_EQ(SetupSdk(0x10000, &setup), 0);
  setup.handshakeVersion = 0x10000;
  EXPECT_EQ(SetupSdk(HOST_HANDSHAKE_V0200, &setup), 0);
  EXPECT_EQ(SetupSdk(HOST_HANDSHAKE_V0200, nullptr), 0);
  // No requests means each refusal happens before any table is asked for.
  EXPECT_TRUE(server_.Requests().empty());
}

// A Core whose every lookup fails: the raise this causes inside setup must
// come back as a refusal, not as an exception into the host.
HFT FailingGetHFT(ASErrorCode* error, ASAtom, ASUns32) {
  *error = kASErrGeneral;
  return nullptr;
}
// Returns a fixed atom, so the name lookup succeeds and the failure comes from the table lookup.
ASAtom SomeAtom(ASErrorCode*, const char*) {
  return 1;
}

// Uses no server: a hand-built Core is the only table the record carries.
TEST(SetupBoundaryTest, AHostErrorDuringSetupIsContained) {
  CoreHFTRec core{};
  // The header carries the same 0x50000 that setup asks Core for, and the size of the whole
  // record.
  core.header = {0x50000, sizeof(CoreHFTRec)};
  core.ASExtensionMgrGetHFT = &FailingGetHFT;
  core.ASAtomFromString = &SomeAtom;
  PISetupDataRec setup{HOST_HANDSHAKE_V0200, nullptr, &core.header, nullptr};
  EXPECT_EQ(SetupSdk(HOST_HANDSHAKE_V0200, &setup), 0);
  // The error code set by FailingGetHFT is kept for callers after the refusal.
  EXPECT_EQ(hostapi::LastErrorCode(), kASErrGeneral);
}

}  // namespace
}  // namespace plugin
