// The module-wide host context: the extension identifier and, per imported
// table, its handle and the version the host actually supplied.
#ifndef PLATFORM_HOSTAPI_MODULE_TABLES_H_
#define PLATFORM_HOSTAPI_MODULE_TABLES_H_

#include "platform/hostapi/hft.h"
#include "platform/hostapi/hft_names.h"

namespace hostapi {

struct ModuleTables {
  ExtensionID extensionId = nullptr;
  HFT tables[kTableCount] = {};
  ASUns32 versions[kTableCount] = {};
};

// This module's context. Filled while the module is set up, read afterwards.
ModuleTables& Tables();

// Keeps the extension identifier and the Core table from the host's setup data.
void AdoptSetupData(const PISetupDataRec& setup);

// Asks the host for `id` at `minVersion` or newer through Core. On success
// records the handle and the version obtained and answers true; otherwise the
// recorded entry is left as it was. Host errors raise.
bool ImportTable(TableId id, ASUns32 minVersion);

// Forgets every table (for tests that set a module up more than once).
void ResetTables();

template <typename Rec>
const Rec* TableRecord() {
  return reinterpret_cast<const Rec*>(Tables().tables[Index(TableOf<Rec>::id)]);
}

}  // namespace hostapi

#endif  // PLATFORM_HOSTAPI_MODULE_TABLES_H_
