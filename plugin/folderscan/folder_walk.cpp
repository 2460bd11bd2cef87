#include "plugin/folderscan/folder_walk.h"

#include <exception>
#include <set>
#include <vector>

#include "platform/folder_identity.h"
#include "platform/folder_order.h"

namespace folderscan {
namespace {

namespace fs = std::filesystem;
using platform::FolderId;
using platform::IdentifyFolder;
using platform::IsLink;
using platform::NamesInWalkOrder;

bool PassesPdfTest(const fs::path& path, const fs::file_status& status) {
  return fs::is_regular_file(status) && HasPdfExtension(path);
}

class PdfFileWalk {
 public:
  PdfFileWalk(bool recursive, FolderLinks links, const PdfFileVisitor& visit)
      : recursive_(recursive), links_(links), visit_(visit) {}

  void Folder(const fs::path& folder) {
    // Only a folder never walked before is walked: links may lead back to
    // one. A folder without an identity cannot be listed either.
    const std::optional<FolderId> id = IdentifyFolder(folder);
    if (!id || !walked_.insert(*id).second) return;
    try {
      // Listed whole and sorted before any entry is visited: only this
      // folder's names are held, beside those of the folders above it. A
      // listing that broke off still has what was listed visited.
      std::error_code error;
      for (const fs::path::string_type& name : NamesInWalkOrder(folder, error)) Entry(folder / name);
    } catch (const std::exception&) {
      // Out of memory, for instance: this folder ends, its parent goes on.
    }
  }

 private:
  void Entry(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (recursive_ && fs::is_directory(status)) {
      if (links_ == FolderLinks::kWalkInto || !IsLink(path)) Folder(path);
      return;
    }
    if (PassesPdfTest(path, status) || (StatusUnreadable(status) && HasPdfExtension(path))) visit_(path);
  }

  // Listed, yet its status cannot be read: the path is longer than the system
  // takes, or the folder may be listed but not searched. Such a PDF file goes
  // on to fail to open and be counted, rather than drop out of the run unseen.
  // One that no longer exists reads as not found and is passed over.
  static bool StatusUnreadable(const fs::file_status& status) {
    return status.type() == fs::file_type::none || status.type() == fs::file_type::unknown;
  }

  const bool recursive_;
  const FolderLinks links_;
  const PdfFileVisitor& visit_;
  std::set<FolderId> walked_;
};

}  // namespace

bool IsPdfFile(const fs::path& path) {
  std::error_code error;
  return PassesPdfTest(path, fs::status(path, error));
}

void ForEachPdfFile(const fs::path& folder, bool recursive, FolderLinks links, const PdfFileVisitor& visit) {
  PdfFileWalk(recursive, links, visit).Folder(folder);
}

}  // namespace folderscan
