#include "broker/broker_run.h"

#include "broker/command_line.h"

namespace broker {

int RunBroker(std::u16string_view commandLine) {
  const auto parsed = ParseCommandLine(commandLine);
  if (!parsed) return 1;
  // Serving the pipe is not built yet: a broker that cannot serve fails to
  // start, exactly as when its pipe cannot be created.
  return 1;
}

}  // namespace broker
