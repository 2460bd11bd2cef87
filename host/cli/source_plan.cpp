#include "host/cli/source_plan.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <system_error>

#include "host/app/system_error_text.h"
#include "host/app/utf8_path.h"
#include "host/cli/cli_options.h"
#include "host/cli/exclude_glob.h"
#include "host/cli/file_list.h"
#include "platform/folder_identity.h"
#include "platform/folder_order.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using platform::FolderId;
using platform::HasPdfExtension;
using platform::IdentifyFolder;
using platform::IsLink;
using platform::NameBefore;
using platform::NamesInWalkOrder;

std::string Absolute(const std::string& path) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(PathFromUtf8(path), ec);
  return ec ? path : Utf8FromPath(absolute.lexically_normal());
}

// Absolute for a list's paths, most of which share their folder with the
// path before them: each such folder is made absolute once, and a plain name
// joined to it.
class ListAbsolutes {
 public:
  std::string operator()(const std::string& path) {
    const size_t cut = path.find_last_of(kSeparators);
    if (cut == std::string::npos) return Absolute(path);
    const std::string_view name = std::string_view(path).substr(cut + 1);
    // Windows drops a name's trailing dots and spaces in making it absolute.
    if (name.empty() || name == "." || name == ".." || name.back() == '.' || name.back() == ' ')
      return Absolute(path);
    if (folder_.size() != cut + 1 || path.compare(0, cut + 1, folder_) != 0) {
      folder_.assign(path, 0, cut + 1);
      absoluteFolder_ = Absolute(folder_);
      if (absoluteFolder_.empty() || kSeparators.find(absoluteFolder_.back()) == std::string_view::npos)
        absoluteFolder_ += static_cast<char>(fs::path::preferred_separator);
    }
    std::string absolute;
    absolute.reserve(absoluteFolder_.size() + name.size());
    return absolute.append(absoluteFolder_).append(name);
  }

 private:
  static constexpr std::string_view kSeparators = fs::path::preferred_separator == '/' ? "/" : "/\\";
  std::string folder_;          // as the list gives it, with its last separator
  std::string absoluteFolder_;  // made absolute, ending in a separator
};

// One folder of the walk: its PDF files and subfolders in the plug-in's
// order. `whole` when the plug-in's own walk of it, as a run of its own,
// visits exactly these files: nothing below it was left out, and no link or
// folder met twice could make a walk that starts here differ from one that
// started higher up.
struct WalkedFolder {
  struct Entry {
    fs::path file;
    std::unique_ptr<WalkedFolder> folder;
  };
  fs::path path;
  std::vector<Entry> entries;
  bool whole = true;
  size_t files = 0;
  // Why it could not be listed (whole), when it could not.
  std::optional<std::string> unread;
};

// The plug-in's walk (name order, links walked into, each folder once), with
// the paths the globs leave out pruned before they are looked at.
class PrunedWalk {
 public:
  PrunedWalk(const ExcludeGlobs& globs, bool recursive) : globs_(globs), recursive_(recursive) {}

  std::unique_ptr<WalkedFolder> Folder(const fs::path& folder, const std::string& relative) {
    const std::optional<FolderId> id = IdentifyFolder(folder);
    if (!id || !walked_.insert(*id).second) return nullptr;
    auto node = std::make_unique<WalkedFolder>();
    node->path = folder;
    std::vector<fs::path::string_type> names;
    try {
      std::error_code error;
      names = NamesInWalkOrder(folder, error);
      if (error) node->unread = SystemErrorText(error);
    } catch (const std::exception&) {
      // Out of memory, for instance: this folder ends, as in the plug-in's walk.
    }
    for (const fs::path::string_type& name : names) {
      const fs::path path = folder / name;
      const std::string below = (relative.empty() ? "" : relative + "/") + Utf8FromPath(fs::path(name));
      if (globs_.Excludes(below)) {
        node->whole = false;
        continue;
      }
      std::error_code error;
      const fs::file_status status = fs::status(path, error);
      if (recursive_ && fs::is_directory(status)) {
        // A run started below a link could walk what this one has walked.
        if (IsLink(path)) node->whole = false;
        std::unique_ptr<WalkedFolder> sub = Folder(path, below);
        if (sub == nullptr) {
          node->whole = false;
          continue;
        }
        node->whole = node->whole && sub->whole;
        node->files += sub->files;
        node->entries.push_back({{}, std::move(sub)});
        continue;
      }
      const bool unreadable = status.type() == fs::file_type::none || status.type() == fs::file_type::unknown;
      if (HasPdfExtension(path) && (fs::is_regular_file(status) || unreadable)) {
        node->entries.push_back({path, nullptr});
        ++node->files;
      }
    }
    return node;
  }

 private:
  const ExcludeGlobs& globs_;
  const bool recursive_;
  std::set<FolderId> walked_;
};

// The folders both `a` and `b` lie in, the deepest.
fs::path CommonFolder(const fs::path& a, const fs::path& b) {
  fs::path common;
  for (auto x = a.begin(), y = b.begin(); x != a.end() && y != b.end() && *x == *y; ++x, ++y) common /= *x;
  return common;
}

// Whether `b` shares `a`'s folder: then only their names need comparing.
bool SameFolder(const fs::path::string_type& a, const fs::path::string_type& b, size_t* cut) {
  *cut = a.rfind(fs::path::preferred_separator);
  return *cut != a.npos && b.size() > *cut && b.compare(0, *cut + 1, a, 0, *cut + 1) == 0 &&
         b.find(fs::path::preferred_separator, *cut + 1) == b.npos;
}

}  // namespace

// Each stretch in walk order under one folder (not a root: its walk could be
// the whole disk's) a walk of that folder, every other path a file run. A
// path at a time, so that a long list is never held but as its text.
void PlanListRuns(std::vector<std::string> paths, bool fileByFile, bool lookAtEach, SourcePlan* plan) {
  size_t start = 0;
  fs::path folder;
  bool deeper = false;
  bool growing = false;
  fs::path previous;
  auto close = [&](size_t end) {
    std::error_code error;
    // The plug-in would say that a folder that is not there does not exist.
    if (end - start < 2 || (!lookAtEach && !fs::is_directory(folder, error))) {
      for (size_t k = start; k < end; ++k) {
        plan->runs.push_back({RunSource::kFile, std::move(paths[k])});
        plan->only.push_back(nullptr);
      }
      return;
    }
    plan->runs.push_back({RunSource::kFolder, Utf8FromPath(folder), deeper});
    plan->only.push_back(std::make_shared<const std::vector<std::string>>(
        std::make_move_iterator(paths.begin() + static_cast<std::ptrdiff_t>(start)),
        std::make_move_iterator(paths.begin() + static_cast<std::ptrdiff_t>(end))));
  };
  for (size_t k = 0; k < paths.size(); ++k) {
    fs::path file = PathFromUtf8(paths[k]);
    std::error_code error;
    const bool walkable =
        !fileByFile && HasPdfExtension(file) && (!lookAtEach || fs::is_regular_file(fs::status(file, error)));
    bool joined = false;
    if (walkable && growing) {
      size_t cut = 0;
      using Name = std::basic_string_view<fs::path::value_type>;
      if (SameFolder(previous.native(), file.native(), &cut)) {
        joined = NameBefore<fs::path::value_type>(Name(previous.native()).substr(cut + 1),
                                                  Name(file.native()).substr(cut + 1));
      } else if (WalkBefore(paths[k - 1], paths[k])) {
        const fs::path parent = file.parent_path();
        joined = parent.native() == folder.native();
        if (!joined) {
          fs::path common = CommonFolder(folder, parent);
          if (!common.empty() && common != common.root_path()) {
            deeper = true;
            folder = std::move(common);
            joined = true;
          }
        }
      }
    }
    if (!joined) {
      if (k > 0) close(k);
      start = k;
      folder = file.parent_path();
      deeper = false;
      growing = walkable;
    }
    previous = std::move(file);
  }
  if (!paths.empty()) close(paths.size());
}

namespace {

// The folders below `folder`, itself too, that could not be read.
void AddUnread(const WalkedFolder& folder, std::vector<UnreadFolder>& unread) {
  if (folder.unread) unread.push_back({Utf8FromPath(folder.path), *folder.unread});
  for (const WalkedFolder::Entry& entry : folder.entries) {
    if (entry.folder != nullptr) AddUnread(*entry.folder, unread);
  }
}

void AddRuns(const WalkedFolder& folder, std::vector<RunSourceChoice>& runs,
             std::vector<UnreadFolder>& unread) {
  if (folder.whole) {
    // A folder run names the folders in it it could not read.
    if (folder.files > 0) {
      runs.push_back({RunSource::kFolder, Utf8FromPath(folder.path)});
    } else {
      AddUnread(folder, unread);
    }
    return;
  }
  if (folder.unread) unread.push_back({Utf8FromPath(folder.path), *folder.unread});
  for (const WalkedFolder::Entry& entry : folder.entries) {
    if (entry.folder != nullptr) {
      AddRuns(*entry.folder, runs, unread);
    } else {
      runs.push_back({RunSource::kFile, Utf8FromPath(entry.file)});
    }
  }
}

}  // namespace

reports::SourceKind KindOf(RunSource source) {
  switch (source) {
    case RunSource::kFile:
      return reports::SourceKind::kFile;
    case RunSource::kFolder:
      return reports::SourceKind::kFolder;
    case RunSource::kActive:
      return reports::SourceKind::kActive;
    case RunSource::kRemembered:
      break;
  }
  return reports::SourceKind::kRemembered;
}

bool WalkBefore(const std::string& a, const std::string& b) {
  const fs::path x = PathFromUtf8(a);
  const fs::path y = PathFromUtf8(b);
  auto i = x.begin();
  auto j = y.begin();
  for (; i != x.end() && j != y.end(); ++i, ++j) {
    if (i->native() == j->native()) continue;
    return NameBefore<fs::path::value_type>(i->native(), j->native());
  }
  return i == x.end() && j != y.end();
}

bool NeedsPlan(const RunRequest& options) {
  return !options.filesFrom.empty() || !options.excludes.empty();
}

bool PlanSources(const RunRequest& options, SourcePlan* plan, std::string* error) {
  const ExcludeGlobs globs(options.excludes);
  auto addList = [&]() -> bool {
    std::string bytes;
    if (!ReadFileList(options.filesFrom, &bytes, error)) return false;
    const std::string named = options.filesFrom == "-" ? options.filesFrom : Absolute(options.filesFrom);
    plan->described.push_back({reports::SourceKind::kList, named});
    std::vector<std::string> paths = SplitFileList(bytes, options.nulSeparated);
    if (paths.empty()) plan->empty.push_back(options.filesFrom == "-" ? "standard input" : named);
    // A path that names nothing is checked all the same: it fails, named.
    ListAbsolutes absolute;
    for (std::string& path : paths) path = absolute(path);
    // Without a report each file is answered in a message of its own.
    PlanListRuns(std::move(paths), options.protectedMode || !WantsReport(options), false, plan);
    return true;
  };
  for (size_t i = 0; i <= options.sources.size(); ++i) {
    if (!options.filesFrom.empty() && i == options.filesFromAt && !addList()) return false;
    if (i == options.sources.size()) break;
    const RunSourceChoice& choice = options.sources[i];
    plan->described.push_back({KindOf(choice.source), choice.path});
    if (choice.source != RunSource::kFolder || globs.empty()) {
      plan->runs.push_back(choice);
      plan->only.push_back(nullptr);
      continue;
    }
    std::unique_ptr<WalkedFolder> root =
        PrunedWalk(globs, options.recursive.value_or(false)).Folder(PathFromUtf8(choice.path), "");
    // Untouched, the folder runs as given, also when it holds nothing.
    if (root == nullptr || root->whole) {
      plan->runs.push_back(choice);
      plan->only.push_back(nullptr);
      continue;
    }
    const size_t before = plan->runs.size();
    AddRuns(*root, plan->runs, plan->unread);
    plan->only.resize(plan->runs.size());
    if (plan->runs.size() == before) plan->empty.push_back(choice.path);
  }
  return true;
}

}  // namespace host
