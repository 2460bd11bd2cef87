// The plug-in's side of a host call: error slots become raises, guarded
// regions nest, and nothing escapes an entry point.
#include "platform/hostapi/host_calls.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace hostapi {
namespace {

ASErrorCode gNextError = kASErrNone;
int gCalls = 0;

CosType FakeGetType(ASErrorCode* error, CosObj) {
  ++gCalls;
  if (gNextError != kASErrNone) {
    *error = gNextError;
    return CosNull;
  }
  return CosDict;
}

class HostCallsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetTables();
    gNextError = kASErrNone;
    gCalls = 0;
    cos_.header = {0x60000, sizeof(CosHFTRec)};
    cos_.CosObjGetType = &FakeGetType;
    Tables().tables[Index(TableId::kCos)] = &cos_.header;
  }
  void TearDown() override { ResetTables(); }

  CosHFTRec cos_{};
};

TEST_F(HostCallsTest, ASuccessfulCallReturnsTheHostsResult) {
  EXPECT_EQ(CosObjGetType(nullptr), CosDict);
  EXPECT_EQ(gCalls, 1);
}

TEST_F(HostCallsTest, AReportedErrorRaisesItsCode) {
  gNextError = kASErrBadObject;
  try {
    CosObjGetType(nullptr);
    FAIL() << "no raise";
  } catch (const HostError& e) {
    EXPECT_EQ(e.code(), kASErrBadObject);
  }
  EXPECT_EQ(LastErrorCode(), kASErrBadObject);
}

TEST_F(HostCallsTest, AnOperationTheTableLacksRaisesWithoutCallingTheHost) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
  };
  const Case cases[] = {
      // An older host's record ends before the entry.
      {"short record", [&] { cos_.header.size = offsetof(CosHFTRec, CosObjGetType); }},
      {"empty entry", [&] { cos_.CosObjGetType = nullptr; }},
      {"table not imported", [&] { Tables().tables[Index(TableId::kCos)] = nullptr; }},
  };
  for (const Case& c : cases) {
    SetUp();
    c.arrange();
    ASErrorCode code = kASErrNone;
    DURING
    CosObjGetType(nullptr);
    HANDLER
    code = ERRORCODE;
    END_HANDLER
    EXPECT_EQ(code, kASErrNoOperation) << c.what;
    EXPECT_EQ(gCalls, 0) << c.what;
  }
}

TEST_F(HostCallsTest, GuardedRegionsNestAndTheInnermostCatches) {
  std::vector<std::string> trail;
  gNextError = kASErrGeneral;
  DURING
  DURING
  DURING
  CosObjGetType(nullptr);
  trail.push_back("not reached");
  HANDLER
  trail.push_back("innermost " + std::to_string(ERRORCODE));
  END_HANDLER
  trail.push_back("middle goes on");
  gNextError = kASErrBadObject;
  CosObjGetType(nullptr);
  HANDLER
  trail.push_back("middle " + std::to_string(ERRORCODE));
  // A raise inside a handler goes to the next region out.
  gNextError = kASErrNoMemory;
  CosObjGetType(nullptr);
  END_HANDLER
  HANDLER
  trail.push_back("outer " + std::to_string(ERRORCODE));
  END_HANDLER
  EXPECT_EQ(trail, (std::vector<std::string>{"innermost 1", "middle goes on", "middle 7", "outer 2"}));
}

TEST_F(HostCallsTest, EntryPointsContainEverything) {
  gNextError = kASErrGeneral;
  EXPECT_EQ(ContainAtBoundary<ASBool>(0, []() -> ASBool { return CosObjGetType(nullptr) == CosDict; }), 0);
  EXPECT_EQ(ContainAtBoundary<ASBool>(0, []() -> ASBool { throw std::runtime_error("plug-in fault"); }), 0);
  gNextError = kASErrNone;
  EXPECT_EQ(ContainAtBoundary<ASBool>(0, []() -> ASBool { return CosObjGetType(nullptr) == CosDict; }), 1);
}

// A Core that knows one table, at a newer version than asked for.
HFTHeader gNewerCos = {0x70000, sizeof(CosHFTRec)};
HFT FakeGetHFT(ASErrorCode*, ASAtom name, ASUns32 version) {
  return name == 7 && version <= gNewerCos.version ? &gNewerCos : nullptr;
}
ASAtom FakeAtom(ASErrorCode*, const char* text) {
  return std::string(text) == "Cos" ? 7 : 8;
}

TEST_F(HostCallsTest, ImportRecordsTheVersionObtained) {
  CoreHFTRec core{};
  core.header = {0x50000, sizeof(CoreHFTRec)};
  core.ASExtensionMgrGetHFT = &FakeGetHFT;
  core.ASAtomFromString = &FakeAtom;
  ResetTables();
  PISetupDataRec setup{HOST_HANDSHAKE_V0200, nullptr, &core.header, nullptr};
  AdoptSetupData(setup);
  EXPECT_EQ(Tables().versions[Index(TableId::kCore)], 0x50000u);

  EXPECT_TRUE(ImportTable(TableId::kCos, 0x60000));
  EXPECT_EQ(Tables().tables[Index(TableId::kCos)], &gNewerCos);
  EXPECT_EQ(Tables().versions[Index(TableId::kCos)], 0x70000u);
  EXPECT_FALSE(ImportTable(TableId::kCos, 0x80000));
  EXPECT_EQ(Tables().versions[Index(TableId::kCos)], 0x70000u) << "a failed import keeps what was there";
  EXPECT_FALSE(ImportTable(TableId::kPDModel, 0x60000));
  EXPECT_EQ(Tables().tables[Index(TableId::kPDModel)], nullptr);
}

}  // namespace
}  // namespace hostapi
