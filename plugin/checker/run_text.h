// The texts a run shows or writes.
#ifndef PLUGIN_CHECKER_RUN_TEXT_H_
#define PLUGIN_CHECKER_RUN_TEXT_H_

#include <string>
#include <string_view>

#include "platform/printf_format.h"

namespace runtext {

// printf-style formatting into a string.
std::string Format(const char* format, ...) VERILUNE_PRINTF(1, 2);

// The one result meaning "not identified", for both standards.
inline constexpr std::string_view kNotIdentified = "No";

inline bool IsIdentified(std::string_view result) {
  return result != kNotIdentified;
}

inline const char* YesNo(bool value) {
  return value ? "Yes" : "No";
}

}  // namespace runtext

#endif  // PLUGIN_CHECKER_RUN_TEXT_H_
