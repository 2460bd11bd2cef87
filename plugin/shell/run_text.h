// The texts a run shows or writes.
#ifndef PLUGIN_SHELL_RUN_TEXT_H_
#define PLUGIN_SHELL_RUN_TEXT_H_

#include <string>
#include <string_view>

#include "contract/csv.h"
#include "platform/printf_format.h"

namespace plugin {

// printf-style formatting into a string.
std::string Format(const char* format, ...) VERILUNE_PRINTF(1, 2);

inline bool IsIdentified(std::string_view result) {
  return result != contract::kNotIdentified;
}

inline const char* YesNo(bool value) {
  return value ? contract::kYes : contract::kNo;
}

}  // namespace plugin

#endif  // PLUGIN_SHELL_RUN_TEXT_H_
