// The files a run is about to open, one at a time and in the order it opens
// them, for work done ahead of it. A feed that guesses wrong costs time only:
// whoever uses it must still take each open as it comes.
#ifndef HOST_MODEL_PATH_FEED_H_
#define HOST_MODEL_PATH_FEED_H_

#include <memory>
#include <string>
#include <vector>

namespace host {

class PathFeed {
 public:
  virtual ~PathFeed() = default;
  // The next path, as the plug-in will spell it; false when there is none.
  virtual bool Next(std::string* path) = 0;
};

// The paths of a list, in its order.
std::unique_ptr<PathFeed> ListFeed(std::shared_ptr<const std::vector<std::string>> paths);

// The PDF files of `folder` as the plug-in's folder run visits them: each
// folder's entries in name order, subfolders (links followed, each folder
// once) where their names fall when `recursive`, a PDF name whose status
// cannot be read included. The folder is listed a level at a time, as the
// feed is read.
std::unique_ptr<PathFeed> FolderFeed(const std::string& folder, bool recursive);

}  // namespace host

#endif  // HOST_MODEL_PATH_FEED_H_
