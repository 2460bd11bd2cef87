#include "plugin/shell/host_tables.h"

#include "platform/hostapi/module_tables.h"

namespace plugin {

bool ImportRequiredTables() {
  // The probe records which AcroSupport the host has even when it is too old.
  if (!hostapi::ImportTable(kAcroSupport.id, kAcroSupportProbeVersion)) return false;
  if (!hostapi::ImportTable(kAcroSupport.id, kAcroSupport.minVersion)) return false;
  for (const RequiredTable& table : kOtherRequiredTables) {
    if (!hostapi::ImportTable(table.id, table.minVersion)) return false;
  }
  return true;
}

}  // namespace plugin
