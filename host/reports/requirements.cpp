/*
 * Turns a `--require` value into the declaration, part and level it asks for, and judges a file's
 * answers against it. ParseRequirement lowers the value and accepts only "tagged", a "pdf-ua" or
 * "pdf-a" prefix alone, or that prefix with a part or level from the tables below. Meets compares
 * one requirement with a checked file's answers, and UnmetRequirements gathers the names of those
 * a file fails, which the recorder stores in each record for the writers.
 */
#include "host/reports/requirements.h"

namespace reports {
namespace {

// Only ASCII letters change; every other byte, including those of multibyte UTF-8, is kept.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The parts and levels the standards define: anything else is far more
// likely a typing error than a declaration some file makes.
constexpr std::string_view kUaParts[] = {"1", "2"};
constexpr std::string_view kAParts[] = {"1", "2", "3", "4"};
constexpr std::string_view kALevels[] = {"1a", "1b", "2a", "2b", "2u", "3a", "3b", "3u", "4e", "4f"};

// An exact, case-sensitive match, which is why the value is lowered before it is compared.
template <size_t N>
bool OneOf(std::string_view value, const std::string_view (&set)[N]) {
  for (std::string_view known : set) {
    if (value == known) return true;
  }
  return false;
}

}  // namespace

const char kRequirementNames[] =
    "tagged, pdf-ua, pdf-ua-1, pdf-ua-2, pdf-a, pdf-a-1 to pdf-a-4, or a part and level such as pdf-a-2b";

std::optional<Requirement> ParseRequirement(std::string_view value) {
  const std::string name = Lower(value);
  Requirement requirement;
  // The lowered text is the name reported, so "PDF-A-2B" is listed as "pdf-a-2b".
  requirement.name = name;
  if (name == "tagged") return requirement;
  constexpr std::string_view kUa = "pdf-ua";
  constexpr std::string_view kA = "pdf-a";
  if (name.starts_with(kUa)) {
    requirement.declaration = Declaration::kPdfUa;
    const std::string_view rest = std::string_view(name).substr(kUa.size());
    if (rest.empty()) return requirement;
    // "pdf-ua-3" or "pdf-uax" names no known part and is refused.
    if (rest[0] != '-' || !OneOf(rest.substr(1), kUaParts)) return std::nullopt;
    requirement.part = rest.substr(1);
    return requirement;
  }
  if (name.starts_with(kA)) {
    requirement.declaration = Declaration::kPdfA;
    const std::string_view rest = std::string_view(name).substr(kA.size());
    if (rest.empty()) return requirement;
    if (rest[0] != '-') return std::nullopt;
    const std::string_view given = rest.substr(1);
    // "pdf-a-2" gives part "2" and any level; "pdf-a-2b" gives part "2" and level "b".
    if (OneOf(given, kAParts)) {
      requirement.part = given;
    } else if (OneOf(given, kALevels)) {
      // Every known level is one digit of part followed by its letter.
      requirement.part = given.substr(0, 1);
      requirement.level = given.substr(1);
    } else {
      return std::nullopt;
    }
    return requirement;
  }
  // Anything else, such as "pdfa" or "pdf/a-1b", is refused.
  return std::nullopt;
}

bool Meets(const Requirement& requirement, const FileRecord& record) {
  if (!record.checked) return false;
  switch (requirement.declaration) {
    case Declaration::kTagged:
      return record.tagged;
    case Declaration::kPdfUa:
      // "PDF/UA" alone is a declaration without a part: it meets only the
      // requirement of any part.
      if (!record.pdfUa) return false;
      // Requirement "pdf-ua-1" is met only by a declared "PDF/UA-1"; a bare "pdf-ua" is met by any
      // declaration.
      return requirement.part.empty() || *record.pdfUa == "PDF/UA-" + requirement.part;
    case Declaration::kPdfA: {
      if (!record.pdfA) return false;
      if (requirement.part.empty()) return true;
      // The declared value is "PDF/A-" with the part as found and the level
      // in lower case: the part must end where the level's letters begin.
      const std::string prefix = "PDF/A-" + requirement.part;
      const std::string& declared = *record.pdfA;
      if (!declared.starts_with(prefix)) return false;
      const std::string_view level = std::string_view(declared).substr(prefix.size());
      // Requirement "pdf-a-2b" against "PDF/A-2b": the prefix "PDF/A-2" leaves "b", which matches.
      if (!requirement.level.empty()) return level == requirement.level;
      // Without a level, what follows the part may be empty or lower-case letters only: part "1"
      // meets "PDF/A-1b", but the "2b" left by "PDF/A-12b" fails at the digit.
      for (char c : level) {
        if (c < 'a' || c > 'z') return false;
      }
      return true;
    }
  }
  // Reached only by a value outside the enumerators.
  return false;
}

std::optional<std::vector<std::string>> UnmetRequirements(const std::vector<Requirement>& requirements,
                                                          const FileRecord& record) {
  // Unset, not empty: the writers read this as a file that was not judged, while an empty list
  // means it meets every requirement.
  if (requirements.empty() || !record.checked) return std::nullopt;
  std::vector<std::string> unmet;
  for (const Requirement& requirement : requirements) {
    // Names follow the order given, and a requirement given twice is listed twice when unmet.
    if (!Meets(requirement, record)) unmet.push_back(requirement.name);
  }
  return unmet;
}

}  // namespace reports
