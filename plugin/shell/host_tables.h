// The host function tables this plug-in requires, and their import at setup.
#ifndef PLUGIN_SHELL_HOST_TABLES_H_
#define PLUGIN_SHELL_HOST_TABLES_H_

#include "platform/hostapi/hft_names.h"

namespace plugin {

struct RequiredTable {
  hostapi::TableId id;
  ASUns32 minVersion;
};

// AcroSupport first, then the others in import order.
inline constexpr ASUns32 kAcroSupportProbeVersion = 0x60000;
inline constexpr RequiredTable kAcroSupport = {hostapi::TableId::kAcroSupport, 0x80000};
inline constexpr RequiredTable kOtherRequiredTables[] = {
    {hostapi::TableId::kCore, 0x50000},
    {hostapi::TableId::kCos, 0x60000},
    {hostapi::TableId::kPDModel, 0x60000},
    {hostapi::TableId::kPDFEditWrite, 0x60000},
    {hostapi::TableId::kPDFEditRead, 0x60000},
    {hostapi::TableId::kPDSysFont, 0x40000},
    {hostapi::TableId::kPagePDEContent, 0x60000},
    {hostapi::TableId::kAcroView, 0x60000},
    {hostapi::TableId::kPDSWrite, 0x60000},
    {hostapi::TableId::kPDSRead, 0x60000},
    {hostapi::TableId::kWin, 0x50000},
    {hostapi::TableId::kASExtra, 0x60000},
    {hostapi::TableId::kPDMetadata, 0x60000},
    {hostapi::TableId::kAcroColor, 0x60000},
};

// Imports every required table through the Core table already adopted from
// the setup data; false as soon as one is missing at its minimum version.
// Host errors raise.
bool ImportRequiredTables();

}  // namespace plugin

#endif  // PLUGIN_SHELL_HOST_TABLES_H_
