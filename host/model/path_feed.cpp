#include "host/model/path_feed.h"

#include <exception>
#include <filesystem>
#include <set>
#include <system_error>

#include "platform/ansi_text.h"
#include "platform/folder_identity.h"
#include "platform/folder_order.h"

namespace host {
namespace {

namespace fs = std::filesystem;

class ListPathFeed : public PathFeed {
 public:
  explicit ListPathFeed(std::shared_ptr<const std::vector<std::string>> paths) : paths_(std::move(paths)) {}

  bool Next(std::string* path) override {
    if (paths_ == nullptr || next_ >= paths_->size()) return false;
    *path = (*paths_)[next_++];
    return true;
  }

 private:
  std::shared_ptr<const std::vector<std::string>> paths_;
  size_t next_ = 0;
};

class FolderPathFeed : public PathFeed {
 public:
  FolderPathFeed(const std::string& folder, bool recursive) : recursive_(recursive) {
    // The plug-in reads the folder's text in the ANSI code page, and names
    // its files the same way.
    Enter(platform::PathFromAnsi(folder));
  }

  bool Next(std::string* path) override {
    while (!levels_.empty()) {
      Level& level = levels_.back();
      if (level.next == level.names.size()) {
        levels_.pop_back();
        continue;
      }
      const fs::path entry = level.folder / level.names[level.next++];
      std::error_code error;
      const fs::file_status status = fs::status(entry, error);
      if (recursive_ && fs::is_directory(status)) {
        Enter(entry);
        continue;
      }
      const bool unreadable = status.type() == fs::file_type::none || status.type() == fs::file_type::unknown;
      if ((fs::is_regular_file(status) || unreadable) && platform::HasPdfExtension(entry)) {
        *path = platform::AnsiFromPath(entry);
        return true;
      }
    }
    return false;
  }

 private:
  struct Level {
    fs::path folder;
    std::vector<fs::path::string_type> names;
    size_t next = 0;
  };

  void Enter(const fs::path& folder) {
    const std::optional<platform::FolderId> id = platform::IdentifyFolder(folder);
    if (!id || !walked_.insert(*id).second) return;
    try {
      std::error_code error;
      levels_.push_back({folder, platform::NamesInWalkOrder(folder, error), 0});
    } catch (const std::exception&) {
      // The folder is left out, as the plug-in's walk leaves it.
    }
  }

  const bool recursive_;
  std::vector<Level> levels_;
  std::set<platform::FolderId> walked_;
};

}  // namespace

std::unique_ptr<PathFeed> ListFeed(std::shared_ptr<const std::vector<std::string>> paths) {
  return std::make_unique<ListPathFeed>(std::move(paths));
}

std::unique_ptr<PathFeed> FolderFeed(const std::string& folder, bool recursive) {
  return std::make_unique<FolderPathFeed>(folder, recursive);
}

}  // namespace host
