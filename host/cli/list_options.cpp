/*
 * Records the list options into a RunRequest as they are parsed, then checks how they combine once
 * all are in. Each function answers an empty string when it succeeds, or the usage error; an Add
 * that fails leaves the request as it was.
 */
#include "host/cli/list_options.h"

#include <algorithm>

#include "host/reports/requirements.h"

namespace host {

std::string AddFileList(RunRequest& options, const std::string& list) {
  if (list.empty()) return "option '--files-from' needs a file name";
  // One order for the run: the list's, where it stands among the sources.
  if (!options.filesFrom.empty()) return "--files-from is given once: put every path in one list";
  options.filesFrom = list;
  // The number of sources given before the list, so that PlanSources places the list's paths
  // between those sources and the ones after.
  options.filesFromAt = options.sources.size();
  return {};
}

std::string AddExclude(RunRequest& options, const std::string& glob) {
  if (glob.empty()) return "option '--exclude' needs a pattern";
  options.excludes.push_back(glob);
  return {};
}

std::string AddRequirement(RunRequest& options, const std::string& value) {
  const std::optional<reports::Requirement> requirement = reports::ParseRequirement(value);
  if (!requirement) {
    return "unknown requirement '" + value + "' for --require: use " + reports::kRequirementNames;
  }
  // Kept by its parsed name, once, in the order first given.
  auto& given = options.requirements;
  if (std::find(given.begin(), given.end(), requirement->name) == given.end())
    given.push_back(requirement->name);
  return {};
}

std::string CheckListOptions(const RunRequest& options) {
  bool folder = false;
  bool active = false;
  // One pass over the sources tells whether any folder and whether any active document was given.
  for (const RunSourceChoice& choice : options.sources) {
    folder = folder || choice.source == RunSource::kFolder;
    active = active || choice.source == RunSource::kActive;
  }
  // The checks run in this order, and only the first that fails is answered.
  if (options.nulSeparated && options.filesFrom.empty())
    return "-0 (--null) is how the list of --files-from is read: give --files-from FILE";
  if (!options.excludes.empty() && !folder)
    return "--exclude leaves paths out of a folder's walk: give a folder (PATH or --folder)";
  if (!options.filesFrom.empty() && active)
    return "--active checks the one document it opens: give no other source";
  if (options.gui &&
      (!options.filesFrom.empty() || !options.excludes.empty() || !options.requirements.empty()))
    return "--gui takes no --files-from, --exclude or --require: the window checks the source it is given";
  return {};
}

bool OnlyFiles(const RunRequest& options) {
  // True also when no source is given, since all_of holds on an empty range.
  return std::all_of(options.sources.begin(), options.sources.end(),
                     [](const RunSourceChoice& choice) { return choice.source == RunSource::kFile; });
}

}  // namespace host
