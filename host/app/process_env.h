// The host's own process: its environment, which every loaded module shares.
#ifndef HOST_APP_PROCESS_ENV_H_
#define HOST_APP_PROCESS_ENV_H_

#include <optional>
#include <string>

namespace host {

// Sets a variable of this process's environment so that modules loaded
// later, whichever way they read it, see `value`.
void SetProcessVariable(const std::string& name, const std::string& value);
std::optional<std::string> ProcessVariable(const std::string& name);

// Whether standard error goes to a terminal.
bool StandardErrorIsTerminal();

}  // namespace host

#endif  // HOST_APP_PROCESS_ENV_H_
