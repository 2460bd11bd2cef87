#include "tests/layers/include_layers.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string_view>

namespace includelayers {
namespace {

namespace fs = std::filesystem;

struct Layer {
  std::string_view folder;
  std::vector<std::string_view> mayInclude;
  bool standardLibraryOnly = false;  // its <...> includes name only the standard library's headers
};

// Arrows point down only: each layer names the layers below it that it may
// use. A file counts in the deepest layer whose folder holds it.
const std::array<Layer, 14> kLayers{{
    {"contract", {"contract"}, true},
    {"platform", {"platform"}},
    {"ipc", {"ipc", "platform"}},
    {"broker", {"broker", "ipc", "platform"}},
    {"plugin", {"plugin", "contract", "ipc", "platform"}},
    // The host's floors: the front ends (cli, gui) stand on the reports and
    // the application, the application on the tables, qpdf and the
    // confinement, and these on the document model.
    {"host/model", {"host/model", "contract", "ipc", "platform"}},
    {"host/qpdf", {"host/qpdf", "host/model", "contract", "ipc", "platform"}},
    {"host/tables", {"host/tables", "host/model", "contract", "ipc", "platform"}},
    {"host/confine", {"host/confine", "contract", "ipc", "platform"}},
    {"host/app",
     {"host/app", "host/tables", "host/qpdf", "host/confine", "host/model", "contract", "ipc", "platform"}},
    {"host/reports",
     {"host/reports", "host/app", "host/tables", "host/qpdf", "host/confine", "host/model", "contract", "ipc",
      "platform"}},
    {"host/cli",
     {"host/cli", "host/reports", "host/app", "host/tables", "host/qpdf", "host/confine", "host/model",
      "contract", "ipc", "platform"}},
    // The windows never include the command line.
    {"host/gui",
     {"host/gui", "host/reports", "host/app", "host/tables", "host/qpdf", "host/confine", "host/model",
      "contract", "ipc", "platform"}},
    // The program's entry, the host's only file outside a floor.
    {"host",
     {"host/cli", "host/gui", "host/reports", "host/app", "host/tables", "host/qpdf", "host/confine",
      "host/model", "contract", "ipc", "platform"}},
}};

// Folders whose files all live in the floors the table names, but for a few
// at the top; a folder below them that is no floor is a mistake.
constexpr std::array<std::string_view, 1> kFloored{"host"};

// The plug-in's, the platform's and the host's parts are folders of their own
// for the cycle check; the broker and ipc are one folder each.
constexpr std::array<std::string_view, 3> kSplitLayers{"plugin", "platform", "host"};

bool Holds(std::string_view folder, std::string_view path) {
  return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
}

// The layer of a root-relative path with '/', or none when the path lies in
// no layer's folder, or in a floored folder's sub-folder that is no floor.
const Layer* FindLayer(std::string_view path) {
  const Layer* found = nullptr;
  for (const Layer& layer : kLayers) {
    if (Holds(layer.folder, path) && (found == nullptr || layer.folder.size() > found->folder.size()))
      found = &layer;
  }
  if (found != nullptr && std::find(kFloored.begin(), kFloored.end(), found->folder) != kFloored.end() &&
      path.find('/', found->folder.size() + 1) != std::string_view::npos) {
    return nullptr;
  }
  return found;
}

// Where a path's first folder is one of the tree's layers, though the path
// itself may lie in no layer.
bool InTree(std::string_view path) {
  const std::string_view top = path.substr(0, path.find('/'));
  return std::any_of(kLayers.begin(), kLayers.end(), [&](const Layer& layer) { return layer.folder == top; });
}

bool IsSource(const fs::path& path) {
  static const std::set<std::string> kExtensions{".c", ".cc", ".cpp", ".h", ".hh", ".hpp", ".inc", ".rc"};
  return kExtensions.contains(path.extension().string());
}

std::vector<std::string> Components(std::string_view path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t slash = path.find('/', start);
    const size_t end = slash == std::string_view::npos ? path.size() : slash;
    parts.emplace_back(path.substr(start, end - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return parts;
}

// The folder a file (a root-relative path with '/') counts in for cycles.
std::string CycleFolder(std::string_view file) {
  const std::vector<std::string> parts = Components(file);
  const bool split = std::find(kSplitLayers.begin(), kSplitLayers.end(), parts[0]) != kSplitLayers.end();
  if (split && parts.size() > 2) return parts[0] + "/" + parts[1];
  return parts[0];
}

void FindCycles(const std::map<std::string, std::set<std::string>>& edges, std::vector<Violation>& out) {
  enum class Mark { kNone, kOpen, kDone };
  std::map<std::string, Mark> marks;
  std::vector<std::string> stack;
  std::set<std::set<std::string>> reported;
  auto visit = [&](auto& self, const std::string& folder) -> void {
    marks[folder] = Mark::kOpen;
    stack.push_back(folder);
    if (const auto found = edges.find(folder); found != edges.end()) {
      for (const std::string& next : found->second) {
        if (marks[next] == Mark::kOpen) {
          const auto from = std::find(stack.begin(), stack.end(), next);
          std::set<std::string> members(from, stack.end());
          if (!reported.insert(members).second) continue;
          std::string ring;
          for (auto it = from; it != stack.end(); ++it) ring += *it + " -> ";
          out.push_back({ring + next, "folders include each other"});
        } else if (marks[next] == Mark::kNone) {
          self(self, next);
        }
      }
    }
    stack.pop_back();
    marks[folder] = Mark::kDone;
  };
  for (const auto& [folder, targets] : edges) {
    if (marks[folder] == Mark::kNone) visit(visit, folder);
  }
}

}  // namespace

std::vector<Violation> CheckTree(const fs::path& root) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<Violation> out;
  std::map<std::string, std::set<std::string>> edges;
  std::vector<fs::path> files;
  for (const Layer& layer : kLayers) {
    if (layer.folder.find('/') != std::string_view::npos) continue;
    const fs::path folder = root / layer.folder;
    if (!fs::is_directory(folder)) continue;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
      if (entry.is_regular_file() && IsSource(entry.path())) files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    const std::string name = file.lexically_relative(root).generic_string();
    const Layer* layer = FindLayer(name);
    if (layer == nullptr) {
      out.push_back({name, "lies in no floor of the layer table"});
      continue;
    }
    std::ifstream stream(file, std::ios::binary);
    std::string line;
    for (int number = 1; std::getline(stream, line); ++number) {
      std::smatch match;
      if (!std::regex_search(line, match, kInclude)) continue;
      const bool quoted = match[1] == "\"";
      const std::string target = match[2];
      const std::string where = name + ":" + std::to_string(number);
      if (!InTree(target)) {
        // A system or library header; the product's own are always named from the root.
        if (quoted) {
          out.push_back({where, "\"" + target + "\" is not named from the tree's root"});
        } else if (layer->standardLibraryOnly && target.find_first_of("./") != std::string::npos) {
          out.push_back({where, std::string(layer->folder) + "/ includes only the standard library, not <" +
                                    target + ">"});
        }
        continue;
      }
      const Layer* included = FindLayer(target);
      if (included == nullptr) {
        out.push_back({where, target + " lies in no floor of the layer table"});
        continue;
      }
      if (std::find(layer->mayInclude.begin(), layer->mayInclude.end(), included->folder) ==
          layer->mayInclude.end()) {
        out.push_back({where, std::string(layer->folder) + "/ may not include " + target});
        continue;
      }
      const std::string from = CycleFolder(name);
      const std::string to = CycleFolder(target);
      if (from != to) edges[from].insert(to);
    }
  }
  FindCycles(edges, out);
  return out;
}

}  // namespace includelayers
