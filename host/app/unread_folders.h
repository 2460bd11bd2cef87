// The folders of a folder run that could not be read. The plug-in's walk
// passes over them without a word; the host walks the same tree the same way
// (links to folders followed, each folder once) and names them, so that the
// files below them are not left out unsaid.
#ifndef HOST_APP_UNREAD_FOLDERS_H_
#define HOST_APP_UNREAD_FOLDERS_H_

#include <string>
#include <vector>

namespace host {

struct UnreadFolder {
  std::string path;    // UTF-8, as the run's source is given
  std::string reason;  // the system's words: "Permission denied", "File name too long"
};

// Each folder of `folder` (itself, and with `recursive` every folder below
// it) that could not be listed whole, in the order the walk meets them:
// each folder's subfolders by name, ASCII letter case ignored first.
std::vector<UnreadFolder> FindUnreadFolders(const std::string& folder, bool recursive);

}  // namespace host

#endif  // HOST_APP_UNREAD_FOLDERS_H_
