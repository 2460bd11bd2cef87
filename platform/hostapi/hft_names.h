// The names under which the host serves its function tables, and which record
// type each one has.
#ifndef PLATFORM_HOSTAPI_HFT_NAMES_H_
#define PLATFORM_HOSTAPI_HFT_NAMES_H_

#include <cstddef>

#include "platform/hostapi/hft.h"

namespace hostapi {

enum class TableId {
  kAcroSupport,
  kCore,
  kCos,
  kPDModel,
  kPDFEditWrite,
  kPDFEditRead,
  kPDSysFont,
  kPagePDEContent,
  kAcroView,
  kPDSWrite,
  kPDSRead,
  kWin,
  kASExtra,
  kPDMetadata,
  kAcroColor,
  kSandbox,
};

inline constexpr std::size_t kTableCount = static_cast<std::size_t>(TableId::kSandbox) + 1;

inline constexpr const char* kTableNames[kTableCount] = {
    "AcroSupport", "Core",           "Cos",          "PDModel",    "PDFEditWrite", "PDFEditRead",
    "PDSysFont",   "PagePDEContent", "AcroView",     "PDSWrite",   "PDSRead",      "Win",
    "ASExtra",     "PDMetadata",     "AcroColorHFT", "SandboxHFT",
};

constexpr const char* TableName(TableId id) {
  return kTableNames[static_cast<std::size_t>(id)];
}

constexpr std::size_t Index(TableId id) {
  return static_cast<std::size_t>(id);
}

// TableOf<Rec>::id names the table whose record type is Rec.
template <typename Rec>
struct TableOf;

#define HOSTAPI_TABLE_OF(Rec, Id)              \
  template <>                                  \
  struct TableOf<Rec> {                        \
    static constexpr TableId id = TableId::Id; \
  }
HOSTAPI_TABLE_OF(AcroSupportHFTRec, kAcroSupport);
HOSTAPI_TABLE_OF(CoreHFTRec, kCore);
HOSTAPI_TABLE_OF(CosHFTRec, kCos);
HOSTAPI_TABLE_OF(PDModelHFTRec, kPDModel);
HOSTAPI_TABLE_OF(PDFEditWriteHFTRec, kPDFEditWrite);
HOSTAPI_TABLE_OF(PDFEditReadHFTRec, kPDFEditRead);
HOSTAPI_TABLE_OF(PDSysFontHFTRec, kPDSysFont);
HOSTAPI_TABLE_OF(PagePDEContentHFTRec, kPagePDEContent);
HOSTAPI_TABLE_OF(AcroViewHFTRec, kAcroView);
HOSTAPI_TABLE_OF(PDSWriteHFTRec, kPDSWrite);
HOSTAPI_TABLE_OF(PDSReadHFTRec, kPDSRead);
HOSTAPI_TABLE_OF(WinHFTRec, kWin);
HOSTAPI_TABLE_OF(ASExtraHFTRec, kASExtra);
HOSTAPI_TABLE_OF(PDMetadataHFTRec, kPDMetadata);
HOSTAPI_TABLE_OF(AcroColorHFTRec, kAcroColor);
HOSTAPI_TABLE_OF(SandboxHFTRec, kSandbox);
#undef HOSTAPI_TABLE_OF

}  // namespace hostapi

#endif  // PLATFORM_HOSTAPI_HFT_NAMES_H_
