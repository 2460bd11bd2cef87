/*
 * Finds a property by scanning each occurrence of its literal name and classifying it by its
 * neighbours. A name after '<' is an element whose value is the trimmed text up to the next '<'; a
 * name after white space is an attribute whose value is the trimmed quoted text. FindXmpProperty
 * stops at the first value, and DeclaredPdfUa builds on it and HasXmpProperty.
 */
#include "platform/xmp_property.h"

namespace platform {
namespace {

// The C locale's white-space class, independent of the process locale.
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string Trimmed(std::string_view s) {
  size_t begin = 0;
  size_t end = s.size();
  while (begin < end && IsSpace(s[begin])) ++begin;
  while (end > begin && IsSpace(s[end - 1])) --end;
  return std::string(s.substr(begin, end - begin));
}

// What one occurrence of the name yields.
enum class Outcome { kValue, kNotFound, kSkip };

struct Match {
  Outcome outcome;
  std::string value;
};

Match ElementValue(std::string_view t, size_t after) {
  const size_t close = t.find('>', after);
  if (close == std::string_view::npos) return {Outcome::kNotFound, {}};
  // A self-closing tag such as <pdfuaid:part/> has no value, so the search moves to the next
  // occurrence.
  if (t[close - 1] == '/') return {Outcome::kSkip, {}};  // empty element
  if (close + 1 >= t.size()) return {Outcome::kNotFound, {}};
  const size_t next = t.find('<', close + 1);
  if (next == std::string_view::npos) return {Outcome::kNotFound, {}};
  // Example: "<pdfuaid:part> 1 </pdfuaid:part>" yields "1"; nested markup ends the value at the
  // first '<'.
  return {Outcome::kValue, Trimmed(t.substr(close + 1, next - close - 1))};
}

Match AttributeValue(std::string_view t, size_t after) {
  size_t i = after;
  while (i < t.size() && IsSpace(t[i])) ++i;
  if (i >= t.size() || t[i] != '=') return {Outcome::kSkip, {}};
  ++i;
  while (i < t.size() && IsSpace(t[i])) ++i;
  if (i >= t.size() || (t[i] != '"' && t[i] != '\'')) return {Outcome::kSkip, {}};
  if (i + 1 >= t.size()) return {Outcome::kNotFound, {}};
  // The closing quote must match the opening one, so a value may contain the other quote kind.
  const size_t close = t.find(t[i], i + 1);
  if (close == std::string_view::npos) return {Outcome::kNotFound, {}};
  return {Outcome::kValue, Trimmed(t.substr(i + 1, close - i - 1))};
}

Match AtOccurrence(std::string_view t, std::string_view name, size_t at) {
  const size_t after = at + name.size();
  if (after >= t.size()) return {Outcome::kNotFound, {}};
  const char next = t[after];
  // Rejects longer names that begin with this one, such as pdfuaid:partX.
  if (next != '/' && next != '=' && next != '>' && !IsSpace(next)) return {Outcome::kSkip, {}};
  // An occurrence at the very start has no '<' or space before it, so it is never a property.
  if (at == 0) return {Outcome::kSkip, {}};
  const char before = t[at - 1];
  if (before == '<') return ElementValue(t, after);
  if (IsSpace(before)) return AttributeValue(t, after);
  return {Outcome::kSkip, {}};
}

}  // namespace

std::string FindXmpProperty(std::string_view xmp, std::string_view name) {
  if (name.empty() || xmp.size() < name.size()) return {};
  for (size_t at = xmp.find(name); at != std::string_view::npos; at = xmp.find(name, at + 1)) {
    Match match = AtOccurrence(xmp, name, at);
    if (match.outcome == Outcome::kValue) return std::move(match.value);
    // kNotFound ends the whole search; later occurrences are not examined.
    if (match.outcome == Outcome::kNotFound) return {};
  }
  return {};
}

bool HasXmpProperty(std::string_view xmp, std::string_view name) {
  // An empty value still counts when the start tag or " name=" appears anywhere in the text.
  if (!FindXmpProperty(xmp, name).empty()) return true;
  // Built by appending: GCC 12 at -O3 misreads `"<" + std::string` as an
  // overlapping copy (-Wrestrict).
  std::string startTag(1, '<');
  startTag.append(name);
  if (xmp.find(startTag) != std::string_view::npos) return true;
  std::string attribute(1, ' ');
  attribute.append(name).push_back('=');
  return xmp.find(attribute) != std::string_view::npos;
}

std::optional<std::string> DeclaredPdfUa(std::string_view xmp) {
  // Example: a part value of 2 gives "PDF/UA-2".
  if (const std::string part = FindXmpProperty(xmp, "pdfuaid:part"); !part.empty()) return "PDF/UA-" + part;
  for (const char* name : {"pdfuaid:rev", "pdfuaid:amd", "pdfuaid:corr"}) {
    if (HasXmpProperty(xmp, name)) return std::string("PDF/UA");
  }
  return std::nullopt;
}

}  // namespace platform
