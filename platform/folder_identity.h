// What tells one folder from another however it is reached, and whether a
// directory entry is a link (or junction) rather than a folder of its own.
#ifndef PLATFORM_FOLDER_IDENTITY_H_
#define PLATFORM_FOLDER_IDENTITY_H_

#include <compare>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace platform {

// Device and inode on POSIX; volume serial number and file index on Windows.
struct FolderId {
  uint64_t volume = 0;
  uint64_t index = 0;
  auto operator<=>(const FolderId&) const = default;
};

// The identity of the folder `path` leads to, links followed; none when it
// cannot be read.
std::optional<FolderId> IdentifyFolder(const std::filesystem::path& path);

// Whether `path` itself is a symbolic link or a junction (not followed).
bool IsLink(const std::filesystem::path& path);

}  // namespace platform

#endif  // PLATFORM_FOLDER_IDENTITY_H_
