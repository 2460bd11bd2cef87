// The plug-in's 8-bit paths and the file-system library's native ones.
#ifndef PLUGIN_CHECKER_ANSI_PATH_H_
#define PLUGIN_CHECKER_ANSI_PATH_H_

#include "platform/ansi_text.h"

namespace folderscan {

using platform::AnsiFromPath;
using platform::PathFromAnsi;

}  // namespace folderscan

#endif  // PLUGIN_CHECKER_ANSI_PATH_H_
