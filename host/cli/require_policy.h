// `--require` on the command line: the line naming a file that does not meet
// the run's requirements, and a file's answers read from the plug-in's
// result message when no report holds them.
#ifndef HOST_CLI_REQUIRE_POLICY_H_
#define HOST_CLI_REQUIRE_POLICY_H_

#include <optional>
#include <string>
#include <string_view>

#include "host/reports/report_record.h"

namespace host {

// "verilune: does not meet --require pdf-ua: 'PATH' (PDF/UA: No)": every
// requirement `record` does not meet, then the answers they read.
std::string UnmetLine(const reports::FileRecord& record);

// The answers of the plug-in's result message `text` ("File: PATH\nTagged:
// ..." or, for the active document, "Tagged: ..." with `activePath`); none
// for any other message.
std::optional<reports::FileRecord> RecordFromResult(std::string_view text, const std::string& activePath);

}  // namespace host

#endif  // HOST_CLI_REQUIRE_POLICY_H_
