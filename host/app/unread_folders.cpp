#include "host/app/unread_folders.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <set>
#include <system_error>

#include "host/app/system_error_text.h"
#include "host/app/utf8_path.h"
#include "platform/folder_order.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using Name = fs::path::string_type;

class UnreadWalk {
 public:
  explicit UnreadWalk(bool recursive) : recursive_(recursive) {}

  void Folder(const fs::path& folder) {
    std::error_code error;
    // A folder met again through a link is walked once, as the plug-in does;
    // one whose place cannot be told cannot be listed either.
    const fs::path place = fs::canonical(folder, error);
    if (error) return Unread(folder, error);
    if (!walked_.insert(place.native()).second) return;
    std::vector<Name> subfolders;
    try {
      fs::directory_iterator entries(folder, error);
      if (error) return Unread(folder, error);
      for (const fs::directory_iterator end; entries != end; entries.increment(error)) {
        std::error_code ignored;
        // A folder the listing names whose status cannot be read is still
        // one the run leaves out: it is walked, and fails there.
        if (recursive_ && entries->is_directory(ignored))
          subfolders.push_back(entries->path().filename().native());
      }
      // The listing broke off: what came after is left out of the run.
      if (error) Unread(folder, error);
      std::sort(subfolders.begin(), subfolders.end(), [](const Name& a, const Name& b) {
        // The order the plug-in's walk visits a folder's entries in.
        return platform::NameBefore<fs::path::value_type>(a, b);
      });
    } catch (const std::exception&) {
      // Out of memory, for instance: the plug-in's walk ends this folder too.
      return Unread(folder, std::make_error_code(std::errc::not_enough_memory));
    }
    for (const Name& name : subfolders) Folder(folder / name);
  }

  std::vector<UnreadFolder> found;

 private:
  void Unread(const fs::path& folder, const std::error_code& error) {
    found.push_back({Utf8FromPath(folder), SystemErrorText(error)});
  }

  const bool recursive_;
  std::set<Name> walked_;
};

}  // namespace

std::vector<UnreadFolder> FindUnreadFolders(const std::string& folder, bool recursive) {
  UnreadWalk walk(recursive);
  walk.Folder(PathFromUtf8(folder));
  return std::move(walk.found);
}

}  // namespace host
