// The program's arguments and console as UTF-8 text, the host's one form of
// text, whatever the system's code page.
#ifndef HOST_CLI_COMMAND_LINE_H_
#define HOST_CLI_COMMAND_LINE_H_

#include <string>
#include <vector>

namespace host {

// The arguments after the program's name. Windows: from the wide command
// line, since `argv` holds only what the ANSI code page can say.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Lets a console show the UTF-8 text the program prints; pipes and files
// get the bytes as they are anyway.
void PrintUtf8ToConsole();

}  // namespace host

#endif  // HOST_CLI_COMMAND_LINE_H_
