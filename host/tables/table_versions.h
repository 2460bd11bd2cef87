// Lowering or withholding the host's tables from the outside, to run the
// host as an older one would be: "PDMetadata=50000,SandboxHFT=0".
#ifndef HOST_TABLES_TABLE_VERSIONS_H_
#define HOST_TABLES_TABLE_VERSIONS_H_

#include <string>

#include "host/tables/table_server.h"

namespace host {

// The environment setting read by the command line.
inline constexpr char kTableVersionsVariable[] = "VERILUNE_HOST_TABLES";

// Applies `spec`: comma-separated table names with a hexadecimal version
// each, 0 withholding the table. False with `error` for anything else; then
// nothing is changed.
bool ApplyTableVersions(const std::string& spec, TableServer& server, std::string* error);

}  // namespace host

#endif  // HOST_TABLES_TABLE_VERSIONS_H_
