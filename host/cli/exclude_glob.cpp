#include "host/cli/exclude_glob.h"

namespace host {
namespace {

// The length of the UTF-8 sequence `text` starts with; a stray byte is one.
size_t CharacterLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (length > text.size()) return 1;
  for (size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

// Matches the set starting after `[` at pattern[at] against `c`. Answers
// where the pattern goes on, or npos when the set is not closed (the `[` is
// then taken as itself).
size_t MatchSet(std::string_view pattern, size_t at, std::string_view c, bool* matched) {
  bool negated = false;
  if (at < pattern.size() && (pattern[at] == '!' || pattern[at] == '^')) {
    negated = true;
    ++at;
  }
  bool found = false;
  bool first = true;
  while (at < pattern.size() && (first || pattern[at] != ']')) {
    first = false;
    if (pattern[at] == '\\' && at + 1 < pattern.size()) ++at;
    const std::string_view low = pattern.substr(at, CharacterLength(pattern.substr(at)));
    at += low.size();
    std::string_view high = low;
    if (at + 1 < pattern.size() && pattern[at] == '-' && pattern[at + 1] != ']') {
      ++at;
      if (pattern[at] == '\\' && at + 1 < pattern.size()) ++at;
      high = pattern.substr(at, CharacterLength(pattern.substr(at)));
      at += high.size();
    }
    // UTF-8 keeps code point order in its bytes.
    if (low <= c && c <= high) found = true;
  }
  if (at >= pattern.size()) return std::string_view::npos;
  *matched = c != "/" && found != negated;
  return at + 1;
}

bool Match(std::string_view pattern, std::string_view path) {
  size_t p = 0;
  size_t s = 0;
  // Where the last `*` may take one more character from: backtracking to it
  // alone is enough for `*`, and `**` recurses.
  size_t starP = std::string_view::npos;
  size_t starS = 0;
  while (s < path.size() || p < pattern.size()) {
    if (p < pattern.size()) {
      const char c = pattern[p];
      if (c == '*' && p + 1 < pattern.size() && pattern[p + 1] == '*') {
        // `**` alone as a name: any names, with their separators.
        const bool atNameStart = p == 0 || pattern[p - 1] == '/';
        size_t after = p + 2;
        const bool wholeName = atNameStart && (after == pattern.size() || pattern[after] == '/');
        if (wholeName) {
          if (after == pattern.size()) return true;
          const std::string_view rest = pattern.substr(after + 1);
          // "a/**/b" also matches "a/b".
          for (size_t from = s; from <= path.size(); ++from) {
            if ((from == s || path[from - 1] == '/') && Match(rest, path.substr(from))) return true;
          }
          return false;
        }
        // Elsewhere `**` is two `*`.
        ++p;
        continue;
      }
      if (c == '*') {
        starP = ++p;
        starS = s;
        continue;
      }
      if (s < path.size()) {
        const size_t length = CharacterLength(path.substr(s));
        const std::string_view character = path.substr(s, length);
        if (c == '?' && character != "/") {
          ++p;
          s += length;
          continue;
        }
        if (c == '[') {
          bool matched = false;
          const size_t next = MatchSet(pattern, p + 1, character, &matched);
          if (next != std::string_view::npos) {
            if (matched) {
              p = next;
              s += length;
              continue;
            }
          } else if (path[s] == '[') {
            ++p;
            ++s;
            continue;
          }
        } else if (c != '?') {
          size_t literal = p;
          if (c == '\\' && p + 1 < pattern.size()) ++literal;
          if (pattern[literal] == path[s]) {
            p = literal + 1;
            ++s;
            continue;
          }
        }
      }
    }
    // A mismatch: a `*` takes one more character, never a '/'.
    if (starP != std::string_view::npos && starS < path.size() && path[starS] != '/') {
      p = starP;
      s = ++starS;
      continue;
    }
    return false;
  }
  return true;
}

std::string_view Trimmed(std::string_view pattern) {
  while (pattern.size() > 1 && pattern.front() == '/') pattern.remove_prefix(1);
  while (pattern.size() > 1 && pattern.back() == '/') pattern.remove_suffix(1);
  return pattern;
}

}  // namespace

bool GlobMatches(std::string_view pattern, std::string_view path) {
  return Match(pattern, path);
}

ExcludeGlobs::ExcludeGlobs(std::vector<std::string> patterns) {
  for (const std::string& pattern : patterns) {
    if (!pattern.empty()) patterns_.emplace_back(Trimmed(pattern));
  }
}

bool ExcludeGlobs::Excludes(std::string_view relative) const {
  const size_t slash = relative.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? relative : relative.substr(slash + 1);
  for (const std::string& pattern : patterns_) {
    const bool anyDepth = pattern.find('/') == std::string::npos;
    if (GlobMatches(pattern, anyDepth ? name : relative)) return true;
  }
  return false;
}

}  // namespace host
