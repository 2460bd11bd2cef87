#include "host/gui/picker_filter.h"

namespace host::gui {
namespace {

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  parts.push_back(text.substr(start));
  return parts;
}

}  // namespace

std::vector<FileFilter> ParseFilter(const char* filter) {
  std::vector<FileFilter> filters;
  if (filter == nullptr) return filters;
  std::vector<std::string> segments = Split(filter, '|');
  segments.pop_back();  // what follows the last bar ends nothing
  for (size_t i = 0; i + 1 < segments.size(); i += 2) {
    FileFilter pair{segments[i], {}};
    for (const std::string& part : Split(segments[i + 1], ';')) {
      std::string pattern = Trimmed(part);
      if (!pattern.empty()) pair.patterns.push_back(std::move(pattern));
    }
    if (!pair.description.empty() && !pair.patterns.empty()) filters.push_back(std::move(pair));
  }
  return filters;
}

std::string FilterLabel(const FileFilter& filter) {
  std::string patterns;
  for (const std::string& pattern : filter.patterns) {
    if (!patterns.empty()) patterns += ' ';
    patterns += pattern;
  }
  const std::string suffix = "(" + patterns + ")";
  const std::string& d = filter.description;
  if (d.size() >= suffix.size() && d.compare(d.size() - suffix.size(), suffix.size(), suffix) == 0) return d;
  return d + " " + suffix;
}

}  // namespace host::gui
