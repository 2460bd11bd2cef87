// File system paths to and from UTF-8, the host's own form of a path. On
// Windows a std::string converts through the C runtime's locale instead.
#ifndef TESTS_SUPPORT_UTF8_PATH_H_
#define TESTS_SUPPORT_UTF8_PATH_H_

#include "host/app/utf8_path.h"

namespace testing_support {

using host::PathFromUtf8;
using host::Utf8FromPath;

}  // namespace testing_support

#endif  // TESTS_SUPPORT_UTF8_PATH_H_
