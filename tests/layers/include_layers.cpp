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
};

// Arrows point down only: each layer names the layers below it that it may use.
const std::array<Layer, 6> kLayers{{
    {"contract", {"contract"}},
    {"platform", {"platform"}},
    {"ipc", {"ipc", "platform"}},
    {"broker", {"broker", "ipc", "platform"}},
    {"plugin", {"plugin", "contract", "ipc", "platform"}},
    {"host", {"host", "contract", "ipc", "platform"}},
}};

// The plug-in's and the platform's parts are folders of their own for the
// cycle check; the host, the broker and ipc are one folder each.
constexpr std::array<std::string_view, 2> kSplitLayers{"plugin", "platform"};

const Layer* FindLayer(std::string_view folder) {
  for (const Layer& layer : kLayers) {
    if (layer.folder == folder) return &layer;
  }
  return nullptr;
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
    const fs::path folder = root / layer.folder;
    if (!fs::is_directory(folder)) continue;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
      if (entry.is_regular_file() && IsSource(entry.path())) files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    const std::string name = file.lexically_relative(root).generic_string();
    const Layer& layer = *FindLayer(Components(name)[0]);
    std::ifstream stream(file, std::ios::binary);
    std::string line;
    for (int number = 1; std::getline(stream, line); ++number) {
      std::smatch match;
      if (!std::regex_search(line, match, kInclude)) continue;
      const bool quoted = match[1] == "\"";
      const std::string target = match[2];
      const std::string where = name + ":" + std::to_string(number);
      const std::string top = Components(target)[0];
      const Layer* included = target.find('/') == std::string::npos ? nullptr : FindLayer(top);
      if (included == nullptr) {
        // A system or library header; the product's own are always named from the root.
        if (quoted) out.push_back({where, "\"" + target + "\" is not named from the tree's root"});
        continue;
      }
      if (std::find(layer.mayInclude.begin(), layer.mayInclude.end(), top) == layer.mayInclude.end()) {
        out.push_back({where, std::string(layer.folder) + "/ may not include " + target});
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
