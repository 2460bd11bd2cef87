// What the dialog runs for the sources given. The plug-in walks a folder
// whole and takes one file or folder a run; a list of files and a folder
// with paths left out become the runs that check exactly those files in the
// order a plain run would: each untouched subtree still one folder run, every
// other file one file run.
#ifndef HOST_CLI_SOURCE_PLAN_H_
#define HOST_CLI_SOURCE_PLAN_H_

#include <string>
#include <vector>

#include "host/app/run_request.h"
#include "host/reports/report_record.h"

namespace host {

struct SourcePlan {
  // The dialog's runs, in order.
  std::vector<RunSourceChoice> runs;
  // The sources as given, a list as one, for the reports to name.
  std::vector<reports::RunSource> described;
  // Sources given that left nothing to check: a list without paths, a
  // folder whose every PDF file was left out.
  std::vector<std::string> empty;
};

// Reads the list and walks the folders that have paths left out. False with
// a usage error when the list cannot be read.
bool PlanSources(const RunRequest& options, SourcePlan* plan, std::string* error);

// Whether the plan differs from running the sources as given.
bool NeedsPlan(const RunRequest& options);

}  // namespace host

#endif  // HOST_CLI_SOURCE_PLAN_H_
