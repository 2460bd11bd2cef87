#include "host/cli/cli_messages.h"

#include <cstdlib>
#include <string>

#include "contract/messages.h"

namespace host {
namespace {

constexpr uint32_t kIconMask = 0xF0;
constexpr uint32_t kIconError = 0x10;
constexpr uint32_t kIconInformation = 0x40;

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The validation messages of the run controller: the run did not start.
constexpr std::string_view kValidation[] = {contract::kNoActivePdf, contract::kSelectFile,
                                            contract::kSelectFolder};

// Whether a folder summary counts files that failed to open.
bool SummaryHasFailures(std::string_view text) {
  const size_t at = text.rfind(contract::kSummaryFailed);
  if (at == std::string_view::npos) return false;
  const std::string count(text.substr(at + contract::kSummaryFailed.size()));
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
  if (StartsWith(text, contract::kFolderMissing)) return {false, kExitUsage};
  if (text == contract::kOpenFailed) return {false, kExitFailure};
  if (StartsWith(text, contract::kSummaryTitle))
    return {true, SummaryHasFailures(text) ? kExitFailure : kExitSuccess};
  if (StartsWith(text, contract::kResultTagged) || StartsWith(text, contract::kResultFile))
    return {true, kExitSuccess};
  // Anything else the plug-in warns about is passed on as a warning.
  return {false, kExitSuccess};
}

}  // namespace host
