#include "platform/hostapi/module_tables.h"

#include "platform/hostapi/host_calls.h"

namespace hostapi {
namespace {

ASErrorCode gLastError = kASErrNone;

}  // namespace

void Raise(ASErrorCode code) {
  gLastError = code;
  throw HostError(code);
}

ASErrorCode LastErrorCode() {
  return gLastError;
}

ModuleTables& Tables() {
  static ModuleTables tables;
  return tables;
}

void AdoptSetupData(const PISetupDataRec& setup) {
  ModuleTables& t = Tables();
  t.extensionId = setup.extensionID;
  t.tables[Index(TableId::kCore)] = setup.coreHFT;
  t.versions[Index(TableId::kCore)] = setup.coreHFT != nullptr ? setup.coreHFT->version : 0;
}

bool ImportTable(TableId id, ASUns32 minVersion) {
  const HFT table = ASExtensionMgrGetHFT(ASAtomFromString(TableName(id)), minVersion);
  if (table == nullptr) return false;
  Tables().tables[Index(id)] = table;
  Tables().versions[Index(id)] = table->version;
  return true;
}

void ResetTables() {
  Tables() = ModuleTables{};
}

}  // namespace hostapi
