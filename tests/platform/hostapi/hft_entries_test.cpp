#include "platform/hostapi/hft_entries.h"

#include <gtest/gtest.h>

namespace hostapi {
namespace {

CosObj DocGetRoot(ASErrorCode*, CosDoc) {
  return nullptr;
}
CosObj DictGet(ASErrorCode*, CosObj, ASAtom) {
  return nullptr;
}
CosType ObjGetType(ASErrorCode*, CosObj) {
  return CosNull;
}
ASBool BooleanValue(ASErrorCode*, CosObj) {
  return false;
}

CosHFTRec FullCos() {
  CosHFTRec cos{};
  cos.header = {0x90000, sizeof(CosHFTRec)};
  cos.CosDocGetRoot = &DocGetRoot;
  cos.CosDictGet = &DictGet;
  cos.CosObjGetType = &ObjGetType;
  cos.CosBooleanValue = &BooleanValue;
  return cos;
}

TEST(HftEntriesTest, CountsEveryEmptySlotOfTheRecord) {
  CosHFTRec cos = FullCos();
  EXPECT_EQ(EmptyEntries(cos.header), 0u);
  cos.CosDocGetRoot = nullptr;  // first slot
  EXPECT_EQ(EmptyEntries(cos.header), 1u);
  cos.CosBooleanValue = nullptr;  // last slot
  EXPECT_EQ(EmptyEntries(cos.header), 2u);
  EXPECT_EQ(EmptyEntries(CosHFTRec{{0x90000, sizeof(CosHFTRec)}, nullptr, nullptr, nullptr, nullptr}.header),
            4u);
}

TEST(HftEntriesTest, LooksOnlyAsFarAsTheHeaderSays) {
  CosHFTRec cos = FullCos();
  cos.CosBooleanValue = nullptr;
  cos.header.size = sizeof(CosHFTRec) - sizeof(AnyEntry);  // an older layout without the last slot
  EXPECT_EQ(EmptyEntries(cos.header), 0u);
  const WinHFTRec win{{0x90000, sizeof(WinHFTRec)}};  // a table with no operations at all
  EXPECT_EQ(EmptyEntries(win.header), 0u);
}

}  // namespace
}  // namespace hostapi
