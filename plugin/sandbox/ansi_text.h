// The plug-in's 8-bit text and the wide (UTF-16) text of the OS and broker.
#ifndef PLUGIN_SANDBOX_ANSI_TEXT_H_
#define PLUGIN_SANDBOX_ANSI_TEXT_H_

#include <string>
#include <string_view>

namespace sandboxbroker {

// Windows: the ANSI code page, no flags. POSIX: UTF-8. Empty in, empty out;
// a text that cannot be converted gives an empty result.
std::u16string AnsiToWide(std::string_view text);
std::string WideToAnsi(std::u16string_view text);

}  // namespace sandboxbroker

#endif  // PLUGIN_SANDBOX_ANSI_TEXT_H_
