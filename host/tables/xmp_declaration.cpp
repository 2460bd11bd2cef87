#include "host/tables/xmp_declaration.h"

namespace host {
namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string Trimmed(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return std::string(s);
}

// What one occurrence of a name gives: a value, the end of the search, or
// nothing (look further).
enum class Outcome { kValue, kStop, kSkip };

struct Found {
  Outcome outcome;
  std::string value;
};

Found ElementValue(std::string_view t, size_t after) {
  const size_t close = t.find('>', after);
  if (close == std::string_view::npos) return {Outcome::kStop, {}};
  if (t[close - 1] == '/') return {Outcome::kSkip, {}};  // an empty element
  if (close + 1 >= t.size()) return {Outcome::kStop, {}};
  const size_t next = t.find('<', close + 1);
  if (next == std::string_view::npos) return {Outcome::kStop, {}};
  return {Outcome::kValue, Trimmed(t.substr(close + 1, next - close - 1))};
}

Found AttributeValue(std::string_view t, size_t at) {
  while (at < t.size() && IsSpace(t[at])) ++at;
  if (at >= t.size() || t[at] != '=') return {Outcome::kSkip, {}};
  ++at;
  while (at < t.size() && IsSpace(t[at])) ++at;
  if (at >= t.size() || (t[at] != '"' && t[at] != '\'')) return {Outcome::kSkip, {}};
  if (at + 1 >= t.size()) return {Outcome::kStop, {}};
  const size_t close = t.find(t[at], at + 1);
  if (close == std::string_view::npos) return {Outcome::kStop, {}};
  return {Outcome::kValue, Trimmed(t.substr(at + 1, close - at - 1))};
}

Found AtOccurrence(std::string_view t, std::string_view name, size_t at) {
  const size_t after = at + name.size();
  if (after >= t.size()) return {Outcome::kStop, {}};
  const char next = t[after];
  if (next != '/' && next != '=' && next != '>' && !IsSpace(next)) return {Outcome::kSkip, {}};
  if (at == 0) return {Outcome::kSkip, {}};
  if (t[at - 1] == '<') return ElementValue(t, after);
  if (IsSpace(t[at - 1])) return AttributeValue(t, after);
  return {Outcome::kSkip, {}};
}

// The first value of `name`, trimmed; empty when it has none.
std::string PropertyValue(std::string_view xmp, std::string_view name) {
  for (size_t at = xmp.find(name); at != std::string_view::npos; at = xmp.find(name, at + 1)) {
    Found found = AtOccurrence(xmp, name, at);
    if (found.outcome == Outcome::kValue) return std::move(found.value);
    if (found.outcome == Outcome::kStop) return {};
  }
  return {};
}

// Present in any form, even without a value.
bool HasProperty(std::string_view xmp, std::string_view name) {
  if (!PropertyValue(xmp, name).empty()) return true;
  std::string element(1, '<');
  element.append(name);
  std::string attribute(1, ' ');
  attribute.append(name).push_back('=');
  return xmp.find(element) != std::string_view::npos || xmp.find(attribute) != std::string_view::npos;
}

}  // namespace

std::optional<std::string> DeclaredPdfUa(std::string_view xmp) {
  if (const std::string part = PropertyValue(xmp, "pdfuaid:part"); !part.empty()) return "PDF/UA-" + part;
  for (const char* name : {"pdfuaid:rev", "pdfuaid:amd", "pdfuaid:corr"}) {
    if (HasProperty(xmp, name)) return std::string("PDF/UA");
  }
  return std::nullopt;
}

}  // namespace host
