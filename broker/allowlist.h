// The broker's allowlists: pure functions of a request's texts that decide
// whether the broker, running with the user's full rights, may act on them.
#ifndef BROKER_ALLOWLIST_H_
#define BROKER_ALLOWLIST_H_

#include <cstdint>
#include <string_view>
#include <vector>

#include "broker/verdict.h"

namespace broker {

// A key of the maker's subtree in HKEY_CURRENT_USER (hive 0), or in
// HKEY_LOCAL_MACHINE (hive 1) for reads only.
Verdict CheckRegistryKey(int32_t hive, std::u16string_view key, bool isWrite);

// The application-data folder itself, or anything under its "Vantrel" or
// "Vantrel" plus 8 hexadecimal digits folder.
Verdict CheckAppDataPath(std::u16string_view path, std::u16string_view appDataFolder);

// A web address, or a local document of one of the shell-open extensions.
Verdict CheckShellTarget(std::u16string_view target);

// Any PDF file, copied under a PDF name to a place inside the temporary folder.
Verdict CheckCopyToTemp(std::u16string_view source, std::u16string_view destination,
                        std::u16string_view tempFolder);

// An image inside the temporary folder, copied to any plain absolute
// destination of the same extension.
Verdict CheckExportFromTemp(std::u16string_view source, std::u16string_view destination,
                            std::u16string_view tempFolder);

// A registry value name: no U+0000, backslash or slash; the empty name passes.
bool IsValidValueName(std::u16string_view name);

// The maker's subtrees of the hive, as CheckRegistryKey compares them (lower
// case, backslash-separated); none for another hive.
std::vector<std::u16string_view> MakerSubtrees(int32_t hive);

// Whether the key (as received) lies in one of the hive's maker subtrees.
bool IsInMakerSubtree(int32_t hive, std::u16string_view key);

}  // namespace broker

#endif  // BROKER_ALLOWLIST_H_
