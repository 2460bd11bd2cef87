// One argument of a Windows command line, quoted so that the child's C
// runtime (and CommandLineToArgvW) split it back unchanged. Windows only.
#ifndef TESTS_SUPPORT_WINDOWS_ARGUMENT_H_
#define TESTS_SUPPORT_WINDOWS_ARGUMENT_H_

#include <string>

namespace testing_support {

std::wstring QuoteWindowsArgument(const std::wstring& arg);

}  // namespace testing_support

#endif  // TESTS_SUPPORT_WINDOWS_ARGUMENT_H_
