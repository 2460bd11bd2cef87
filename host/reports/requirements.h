// What a run may require of every file it checks (`--require`): tagging, a
// PDF/UA declaration (of a part), a PDF/A declaration (of a part, or of a
// part and level), judged on the answers the checks gave.
#ifndef HOST_REPORTS_REQUIREMENTS_H_
#define HOST_REPORTS_REQUIREMENTS_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/reports/report_record.h"

namespace reports {

// Which of the three answers a requirement reads.
enum class Declaration { kTagged, kPdfUa, kPdfA };

struct Requirement {
  std::string name;  // as the option names it: "pdf-a-2b"
  Declaration declaration = Declaration::kTagged;
  std::string part;   // empty: any part
  std::string level;  // empty: any level of the part
};

// The requirement VALUE names, in lower case or not; none when it names no
// declaration a file can make.
std::optional<Requirement> ParseRequirement(std::string_view value);

// The names accepted, for the message that refuses another.
extern const char kRequirementNames[];

bool Meets(const Requirement& requirement, const FileRecord& record);

// The names of `requirements` that a checked `record` does not meet, in the
// order given; none for a file without answers, which cannot be judged.
std::optional<std::vector<std::string>> UnmetRequirements(const std::vector<Requirement>& requirements,
                                                          const FileRecord& record);

}  // namespace reports

#endif  // HOST_REPORTS_REQUIREMENTS_H_
