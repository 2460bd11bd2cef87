// What the system says about things the plug-in only reports as failed: why
// a report file cannot be made, whether a program to open it can be started.
#ifndef HOST_SYSTEM_REASONS_H_
#define HOST_SYSTEM_REASONS_H_

#include <string>

namespace host {

// The system's reason why `path` cannot be opened for writing ("No such file
// or directory", "Is a directory", "Permission denied", ...); empty when it
// now can. Neither creates, empties nor changes the file.
std::string WhyFileCannotBeWritten(const std::string& path);

// Whether a program to open files named like `path` can be started: the
// desktop opener on the search path (POSIX), an association for the
// extension (Windows).
bool OpenerAvailable(const std::string& path);

}  // namespace host

#endif  // HOST_SYSTEM_REASONS_H_
