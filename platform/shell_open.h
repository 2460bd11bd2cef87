// Opening a document or web address with the program the desktop associates
// with it.
#ifndef PLATFORM_SHELL_OPEN_H_
#define PLATFORM_SHELL_OPEN_H_

#include <string>

namespace platform {

// Whether the caller waits for the opener's answer. Windows hands the target
// over and returns either way; POSIX runs an opener program, and one still
// running counts as opened only when the caller chose not to wait for it.
enum class ShellOpenWait {
  kForTheAnswer,
  kNot,
};

// What ShellExecuteW returns: above 32 is success. POSIX answers with the
// code ShellExecuteW would give for the same outcome.
int ShellOpen(const std::u16string& target, ShellOpenWait wait);

}  // namespace platform

#endif  // PLATFORM_SHELL_OPEN_H_
