#include "host/cli/cli_messages.h"

#include <cstdlib>
#include <string>

namespace host {
namespace {

constexpr uint32_t kIconMask = 0xF0;
constexpr uint32_t kIconError = 0x10;
constexpr uint32_t kIconInformation = 0x40;

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The validation messages of the run controller: the run did not start.
constexpr std::string_view kValidation[] = {
    "No active PDF in Acrobat. Please open a PDF or select File/Folder option.",
    "Please select a PDF file.",
    "Please select a folder.",
};
constexpr std::string_view kFailedToOpen = "Failed to open or process the PDF.";
constexpr std::string_view kSummary = "Processing complete.\n";
constexpr std::string_view kFailedCount = "\nFailed to open: ";

// Whether a folder summary counts files that failed to open.
bool SummaryHasFailures(std::string_view text) {
  const size_t at = text.rfind(kFailedCount);
  if (at == std::string_view::npos) return false;
  const std::string count(text.substr(at + kFailedCount.size()));
  return std::strtol(count.c_str(), nullptr, 10) > 0;
}

}  // namespace

MessageRoute RouteMessage(std::string_view text, uint32_t type) {
  const uint32_t icon = type & kIconMask;
  if (icon == kIconError) return {false, kExitFailure};
  if (icon == kIconInformation) return {true, kExitSuccess};
  for (std::string_view validation : kValidation) {
    if (text == validation) return {false, kExitUsage};
  }
  if (text == kFailedToOpen) return {false, kExitFailure};
  if (StartsWith(text, kSummary)) return {true, SummaryHasFailures(text) ? kExitFailure : kExitSuccess};
  if (StartsWith(text, "Tagged: ") || StartsWith(text, "File: ")) return {true, kExitSuccess};
  // Anything else the plug-in warns about is passed on as a warning.
  return {false, kExitSuccess};
}

}  // namespace host
