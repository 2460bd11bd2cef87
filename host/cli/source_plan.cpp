#include "host/cli/source_plan.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <set>
#include <system_error>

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

std::string Absolute(const std::string& path) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(PathFromUtf8(path), ec);
  return ec ? path : Utf8FromPath(absolute.lexically_normal());
}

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
      fs::directory_iterator entries(folder, error);
      if (error) return node;
      for (const fs::directory_iterator end; entries != end; entries.increment(error))
        names.push_back(entries->path().filename().native());
    } catch (const std::exception&) {
      // What was listed is still walked, as the plug-in does.
    }
    std::sort(names.begin(), names.end(),
              [](const auto& a, const auto& b) { return NameBefore<fs::path::value_type>(a, b); });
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

// The list's paths as runs: each stretch in walk order under one folder (not
// a root: its walk could be the whole disk's) a walk of that folder, every
// other path a file run.
void AddListRuns(const std::vector<std::string>& paths, bool fileByFile, SourcePlan* plan) {
  std::vector<bool> walkable(paths.size(), false);
  std::vector<fs::path> files(paths.size());
  for (size_t i = 0; i < paths.size(); ++i) {
    files[i] = PathFromUtf8(paths[i]);
    std::error_code error;
    walkable[i] =
        !fileByFile && HasPdfExtension(files[i]) && fs::is_regular_file(fs::status(files[i], error));
  }
  // Most neighbours share their folder: only their names need comparing.
  auto inOrder = [&files, &paths](size_t k) {
    const auto& a = files[k - 1].native();
    const auto& b = files[k].native();
    const size_t cut = a.rfind(fs::path::preferred_separator);
    const bool sameFolder = cut != a.npos && b.size() > cut && b.compare(0, cut + 1, a, 0, cut + 1) == 0 &&
                            b.find(fs::path::preferred_separator, cut + 1) == b.npos;
    if (!sameFolder) return WalkBefore(paths[k - 1], paths[k]);
    using Name = std::basic_string_view<fs::path::value_type>;
    return NameBefore<fs::path::value_type>(Name(a).substr(cut + 1), Name(b).substr(cut + 1));
  };
  for (size_t i = 0; i < paths.size();) {
    size_t end = i + 1;
    fs::path folder = files[i].parent_path();
    bool deeper = false;
    while (walkable[i] && end < paths.size() && walkable[end] && inOrder(end)) {
      fs::path parent = files[end].parent_path();
      if (parent.native() != folder.native()) {
        const fs::path common = CommonFolder(folder, parent);
        if (common.empty() || common == common.root_path()) break;
        deeper = true;
        folder = common;
      }
      ++end;
    }
    if (end - i < 2) {
      plan->runs.push_back({RunSource::kFile, paths[i]});
      plan->only.push_back(nullptr);
    } else {
      plan->runs.push_back({RunSource::kFolder, Utf8FromPath(folder), deeper});
      plan->only.push_back(std::make_shared<const std::vector<std::string>>(
          paths.begin() + static_cast<std::ptrdiff_t>(i), paths.begin() + static_cast<std::ptrdiff_t>(end)));
    }
    i = end;
  }
}

void AddRuns(const WalkedFolder& folder, std::vector<RunSourceChoice>& runs) {
  if (folder.whole) {
    if (folder.files > 0) runs.push_back({RunSource::kFolder, Utf8FromPath(folder.path)});
    return;
  }
  for (const WalkedFolder::Entry& entry : folder.entries) {
    if (entry.folder != nullptr) {
      AddRuns(*entry.folder, runs);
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
    const std::vector<std::string> paths = SplitFileList(bytes, options.nulSeparated);
    if (paths.empty()) plan->empty.push_back(options.filesFrom == "-" ? "standard input" : named);
    // A path that names nothing is checked all the same: it fails, named.
    std::vector<std::string> absolute;
    absolute.reserve(paths.size());
    for (const std::string& path : paths) absolute.push_back(Absolute(path));
    // Without a report each file is answered in a message of its own.
    AddListRuns(absolute, options.protectedMode || !WantsReport(options), plan);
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
    AddRuns(*root, plan->runs);
    plan->only.resize(plan->runs.size());
    if (plan->runs.size() == before) plan->empty.push_back(choice.path);
  }
  return true;
}

}  // namespace host
