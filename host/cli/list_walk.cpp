/*
 * Follows a folder walk against a list's files: PassesOver is asked about each path the walk
 * opens, and PassedBy and Ahead tell what was left unchecked.
 */
#include "host/cli/list_walk.h"

#include "host/cli/source_plan.h"

namespace host {

bool ListWalk::PassesOver(const std::string& path) {
  const std::vector<std::string>& files = *files_;
  if (past_ || next_ == files.size()) return true;
  if (path == files[next_]) {
    ++next_;
    return false;
  }
  // A path before the file in turn is some other entry: it is passed over.
  if (!WalkBefore(files[next_], path)) return true;
  past_ = true;
  // Every later file that also lies before `path` was gone past as well; e.g. with files a, b, c
  // and a path between b and c, PassedBy gives a and b, and Ahead gives c.
  ahead_ = next_ + 1;
  while (ahead_ < files.size() && WalkBefore(files[ahead_], path)) ++ahead_;
  return true;
}

std::vector<std::string> ListWalk::PassedBy() const {
  const size_t end = past_ ? ahead_ : files_->size();
  return {files_->begin() + static_cast<std::ptrdiff_t>(next_),
          files_->begin() + static_cast<std::ptrdiff_t>(end)};
}

std::vector<std::string> ListWalk::Ahead() const {
  if (!past_) return {};
  return {files_->begin() + static_cast<std::ptrdiff_t>(ahead_), files_->end()};
}

}  // namespace host
