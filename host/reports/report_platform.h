// What the reports need to know of the operating system.
#ifndef HOST_REPORTS_REPORT_PLATFORM_H_
#define HOST_REPORTS_REPORT_PLATFORM_H_

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string_view>

namespace reports {

// The characters that end a folder's name in a path the plug-in received.
std::string_view PathSeparators();

// Bytes written to `stream` reach it unchanged (no LF to CR LF).
void UseBinaryMode(std::FILE* stream);

// A folder private to the user where the plug-in may write a CSV report the
// host reads back (even when the plug-in runs confined); empty when none.
std::filesystem::path SpoolFolder();

// How far local time was ahead of UTC at `unixSeconds` (negative: behind).
int32_t LocalOffsetSeconds(int64_t unixSeconds);

}  // namespace reports

#endif  // HOST_REPORTS_REPORT_PLATFORM_H_
