// What the dialog runs for the sources given. The plug-in walks a folder
// whole and takes one file or folder a run; a list of files and a folder
// with paths left out become the runs that check exactly those files in the
// order a plain run would: each untouched subtree still one folder run, every
// other file one file run.
#ifndef HOST_CLI_SOURCE_PLAN_H_
#define HOST_CLI_SOURCE_PLAN_H_

#include <memory>
#include <string>
#include <vector>

#include "host/app/run_request.h"
#include "host/app/unread_folders.h"
#include "host/reports/report_record.h"

namespace host {

struct SourcePlan {
  // The dialog's runs, in order.
  std::vector<RunSourceChoice> runs;
  // Beside each run, the files it is to check when it is a folder walked for
  // some of its files only, in the walk's order; none: all it meets.
  std::vector<std::shared_ptr<const std::vector<std::string>>> only;
  // The sources as given, a list as one, for the reports to name.
  std::vector<reports::RunSource> described;
  // Sources given that left nothing to check: a list without paths, a
  // folder whose every PDF file was left out.
  std::vector<std::string> empty;
  // Folders of a folder with paths left out that could not be read, where
  // no folder run of the plan meets them to name them.
  std::vector<UnreadFolder> unread;
};

// Reads the list and walks the folders that have paths left out. False with
// a usage error when the list cannot be read.
//
// Listed files that follow each other in the order a folder's walk visits
// them become one walk of the folder they share (the host passing over the
// folder's other files), not a run each: a run costs far more than a file.
// Confined, the plug-in would copy each file passed over to try again, so
// there every listed file is a run of its own.
bool PlanSources(const RunRequest& options, SourcePlan* plan, std::string* error);

// The runs that check `paths` (absolute, lexically normal), in their order:
// each stretch in walk order under one folder one walk of it, every other
// path a file run (each file a run with `fileByFile`). With `lookAtEach`
// only the paths that name a file join a walk; without, a path that does
// not is one a walk goes past (ListWalk), and only each walk's folder is
// looked at: a list's files are looked at by the walk that checks them.
void PlanListRuns(std::vector<std::string> paths, bool fileByFile, bool lookAtEach, SourcePlan* plan);

// Whether the plan differs from running the sources as given.
bool NeedsPlan(const RunRequest& options);

// How the reports name a run's kind of source.
reports::SourceKind KindOf(RunSource source);

// Whether a folder walk visits `a` before `b`: by name, a folder's entries
// in the plug-in's order, subfolders where their names fall.
bool WalkBefore(const std::string& a, const std::string& b);

}  // namespace host

#endif  // HOST_CLI_SOURCE_PLAN_H_
