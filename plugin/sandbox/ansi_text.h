// The plug-in's 8-bit text and the wide (UTF-16) text of the OS and broker.
#ifndef PLUGIN_SANDBOX_ANSI_TEXT_H_
#define PLUGIN_SANDBOX_ANSI_TEXT_H_

#include "platform/ansi_text.h"

namespace sandboxbroker {

using platform::AnsiToWide;
using platform::WideToAnsi;

}  // namespace sandboxbroker

#endif  // PLUGIN_SANDBOX_ANSI_TEXT_H_
