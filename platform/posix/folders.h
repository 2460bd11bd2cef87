// The per-user folders of a POSIX desktop that stand in for the Windows ones.
#ifndef PLATFORM_POSIX_FOLDERS_H_
#define PLATFORM_POSIX_FOLDERS_H_

#include <sys/types.h>

#include <string>

namespace platform {

// $HOME, else the password database's entry for this user; empty when
// neither is known.
std::string HomeFolder();

// $XDG_DATA_HOME, else ~/.local/share; empty when no home folder is known.
// Not created here.
std::string ApplicationDataFolder();

// $XDG_CONFIG_HOME, else ~/.config; empty when no home folder is known.
std::string ConfigFolder();

// The user's private temporary folder $TMPDIR/vantrel-<uid> (TMPDIR default
// /tmp), created with mode 0700 when missing. Empty when it cannot be made or
// when what is there could let another user in: a symbolic link, not a
// directory, owned by someone else, or open to group or others.
std::string PrivateTempFolder();

// Creates `path` and its missing parents; each folder made here gets exactly
// `mode`, existing ones are left as they are. False when a component is not a
// directory or cannot be created.
bool CreateDirectories(const std::string& path, mode_t mode);

}  // namespace platform

#endif  // PLATFORM_POSIX_FOLDERS_H_
