/*
 * Builds the message for a file that misses its `--require` demands, and rebuilds a file's record
 * from the plug-in's result text. UnmetLine names each unmet requirement, then only the answers
 * those requirements read. RecordFromResult takes the path from the message, or the active path,
 * then the three labelled answers.
 */
#include "host/cli/require_policy.h"

#include <vector>

#include "contract/csv.h"
#include "contract/messages.h"
#include "host/reports/requirements.h"

namespace host {
namespace {

std::string Answer(const std::optional<std::string>& declared) {
  return declared ? *declared : std::string(contract::kNotIdentified);
}

}  // namespace

std::string UnmetLine(const reports::FileRecord& record) {
  std::string named;
  bool tagged = false;
  bool pdfUa = false;
  bool pdfA = false;
  // Every unmet name is listed, even one ParseRequirement does not know, but only known ones
  // choose which answers follow.
  for (const std::string& name : record.unmet.value_or(std::vector<std::string>())) {
    named += (named.empty() ? "--require " : ", --require ") + name;
    const std::optional<reports::Requirement> requirement = reports::ParseRequirement(name);
    if (!requirement) continue;
    tagged = tagged || requirement->declaration == reports::Declaration::kTagged;
    pdfUa = pdfUa || requirement->declaration == reports::Declaration::kPdfUa;
    pdfA = pdfA || requirement->declaration == reports::Declaration::kPdfA;
  }
  std::string answers;
  auto add = [&answers](const std::string& answer) { answers += (answers.empty() ? "" : ", ") + answer; };
  // Each answer appears at most once, however many unmet requirements read it.
  if (tagged) add(std::string("Tagged: ") + (record.tagged ? contract::kYes : contract::kNo));
  if (pdfUa) add("PDF/UA: " + Answer(record.pdfUa));
  if (pdfA) add("PDF/A: " + Answer(record.pdfA));
  return "verilune: does not meet " + named + ": '" + record.path + "' (" + answers + ")";
}

std::optional<reports::FileRecord> RecordFromResult(std::string_view text, const std::string& activePath) {
  reports::FileRecord record;
  if (text.starts_with(contract::kResultFile)) {
    // The path may hold line ends itself: the three answers are the last
    // three lines.
    size_t at = text.size();
    // Steps back over three line feeds; e.g. "File: a\nTagged: Yes\nPDF/UA Compliance: X\nPDF/A
    // Compliance: Y" leaves `at` on the feed after "a", so the path is "a" even if it held line
    // feeds.
    for (int lines = 0; lines < 3; ++lines) {
      at = at == 0 ? std::string_view::npos : text.rfind('\n', at - 1);
      if (at == std::string_view::npos) return std::nullopt;
    }
    record.path = text.substr(contract::kResultFile.size(), at - contract::kResultFile.size());
    text.remove_prefix(at + 1);
  } else if (text.starts_with(contract::kResultTagged)) {
    record.path = activePath;
  } else {
    return std::nullopt;
  }
  // What follows each label runs to the end of its line.
  auto value = [&text](std::string_view label) -> std::optional<std::string> {
    const size_t at = text.find(label);
    if (at == std::string_view::npos) return std::nullopt;
    const size_t from = at + label.size();
    // The last answer may have no line end after it; it then runs to the text's end.
    const size_t end = text.find('\n', from);
    return std::string(text.substr(from, end == std::string_view::npos ? end : end - from));
  };
  const std::optional<std::string> tagged = value(contract::kResultTagged);
  const std::optional<std::string> pdfUa = value("\nPDF/UA Compliance: ");
  const std::optional<std::string> pdfA = value("\nPDF/A Compliance: ");
  // A message lacking any of the three labels gives no record.
  if (!tagged || !pdfUa || !pdfA) return std::nullopt;
  record.opened = true;
  record.checked = true;
  record.tagged = *tagged == contract::kYes;
  // An answer equal to the not-identified text is left unset, which Answer shows back as that
  // text.
  if (*pdfUa != contract::kNotIdentified) record.pdfUa = *pdfUa;
  if (*pdfA != contract::kNotIdentified) record.pdfA = *pdfA;
  return record;
}

}  // namespace host
