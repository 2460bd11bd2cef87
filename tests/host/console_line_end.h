// How the platform's programs end a line they print: standard output and
// error are text streams, so a printed '\n' reaches a pipe as CR LF on Windows.
#ifndef TESTS_HOST_CONSOLE_LINE_END_H_
#define TESTS_HOST_CONSOLE_LINE_END_H_

namespace e2e {

const char* ConsoleLineEnd();

}  // namespace e2e

#endif  // TESTS_HOST_CONSOLE_LINE_END_H_
