// Text for a person's terminal: names of files may hold bytes that a
// terminal takes as commands (set the title, erase, clear the screen).
#ifndef HOST_CLI_TERMINAL_TEXT_H_
#define HOST_CLI_TERMINAL_TEXT_H_

#include <cstdio>
#include <string>
#include <string_view>

namespace host {

// `text` with its control characters shown as escapes the way `ls` quotes
// names: C0 other than line end and tab, DEL, and C1 (U+0080 to U+009F in
// UTF-8) become \a \b \f \r \v or a backslash and three octal digits per
// byte ("\033"). Everything else, invalid UTF-8 included, is kept as it is.
std::string VisibleControls(std::string_view text);

// Whether `stream` goes to a terminal (a console on Windows).
bool IsTerminal(std::FILE* stream);

// Writes `line` and a line end to `stream`, and flushes it. On a terminal
// its control characters are made visible; a file or a pipe gets the bytes.
void PrintLine(std::FILE* stream, std::string_view line);

}  // namespace host

#endif  // HOST_CLI_TERMINAL_TEXT_H_
