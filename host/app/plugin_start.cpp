#include "host/app/plugin_start.h"

#include <cstdio>

#include "host/app/process_env.h"
#include "host/tables/table_versions.h"

namespace host {

bool StartPlugins(HostApplication& app, std::vector<std::string>* problems, std::string* error) {
  std::string tablesError;
  if (!ApplyTableVersions(ProcessVariable(kTableVersionsVariable).value_or(""), app.server(), &tablesError)) {
    *error = std::string(kTableVersionsVariable) + ": " + tablesError;
    return false;
  }
  const size_t before = problems->size();
  app.LoadPlugins(problems);
  for (size_t i = before; i < problems->size(); ++i)
    std::fprintf(stderr, "verilune: %s\n", (*problems)[i].c_str());
  return true;
}

}  // namespace host
