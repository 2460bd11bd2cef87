// What an allowed file request must satisfy, stated independently of the
// checks: the path the system opens lies inside the folder and nothing in it
// climbs out, names a device or switches to another namespace.
#ifndef FUZZ_FUZZ_ORACLE_H_
#define FUZZ_FUZZ_ORACLE_H_

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "broker/path_rules.h"

namespace fuzzoracle {

[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

inline void Require(bool ok, const char* what) {
  if (!ok) Fail(what);
}

inline std::vector<std::u16string_view> Split(std::u16string_view text) {
  std::vector<std::u16string_view> parts;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == u'\\') {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

// ".." followed only by what Win32 strips from a component's end.
inline bool ActsAsParent(std::u16string_view c) {
  if (!c.starts_with(u"..")) return false;
  for (const char16_t ch : c.substr(2)) {
    if (ch != u'.' && ch != u' ') return false;
  }
  return true;
}

inline bool NamesDevice(std::u16string_view c) {
  std::u16string stem(c.substr(0, c.find(u'.')));
  while (!stem.empty() && stem.back() == u' ') stem.pop_back();
  for (const char16_t* name : {u"con", u"prn", u"aux", u"nul", u"conin$", u"conout$"}) {
    if (stem == name) return true;
  }
  if (stem.size() != 4) return false;
  const std::u16string_view head = std::u16string_view(stem).substr(0, 3);
  const char16_t d = stem[3];
  return (head == u"com" || head == u"lpt") &&
         ((d >= u'1' && d <= u'9') || d == 0xB9 || d == 0xB2 || d == 0xB3);
}

inline size_t Leading(std::u16string_view raw) {
  size_t n = 0;
  while (n < raw.size() && (raw[n] == u'\\' || raw[n] == u'/')) ++n;
  return n;
}

// The raw text is taken by the file functions as it is: no U+0000, no
// namespace prefix, no colon past a drive letter.
inline void RequireOrdinaryText(std::u16string_view raw) {
  Require(raw.find(u'\0') == std::u16string_view::npos, "U+0000 in an allowed path");
  Require(raw.find(u':', 2) == std::u16string_view::npos, "stream or second drive in an allowed path");
  if (raw.size() >= 4) {
    const bool sep0 = raw[0] == u'\\' || raw[0] == u'/';
    const bool sep3 = raw[3] == u'\\' || raw[3] == u'/';
    Require(!(sep0 && sep3 && (raw[2] == u'?' || raw[2] == u'.')), "namespace prefix in an allowed path");
  }
}

// The path lies strictly below the folder and every component below it is an
// ordinary name; returns the lower-cased normalized path.
inline std::u16string RequireInside(std::u16string_view rawPath, std::u16string_view rawFolder) {
  RequireOrdinaryText(rawPath);
  const std::u16string path = broker::AsciiLower(broker::NormalizePath(rawPath));
  const std::u16string folder = broker::AsciiLower(broker::NormalizePath(rawFolder));
  Require(!folder.empty(), "allowed with an empty folder");
  Require(path.size() > folder.size() + 1 && path.compare(0, folder.size(), folder) == 0 &&
              path[folder.size()] == u'\\',
          "allowed path outside its folder");
  Require(Leading(rawPath) == Leading(rawFolder), "allowed path rooted unlike its folder");
  for (const auto c : Split(std::u16string_view(path).substr(folder.size() + 1))) {
    Require(!ActsAsParent(c), "allowed path climbs out");
    Require(!NamesDevice(c), "allowed path names a device");
  }
  return path;
}

inline void RequireNoParent(std::u16string_view rawPath) {
  const std::u16string path = broker::AsciiLower(broker::NormalizePath(rawPath));
  for (const auto c : Split(path)) {
    Require(!ActsAsParent(c), "allowed path climbs out");
  }
}

}  // namespace fuzzoracle

#endif  // FUZZ_FUZZ_ORACLE_H_
