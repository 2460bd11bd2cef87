// Finding each hive's database file and keeping it open between calls.
#ifndef PLATFORM_POSIX_REGISTRY_HIVES_H_
#define PLATFORM_POSIX_REGISTRY_HIVES_H_

#include "platform/posix/registry_db.h"
#include "platform/posix/registry_store.h"

namespace platform::registry_store {

enum class Hive { kCurrentUser, kLocalMachine };

// The hive's open database. Without `create`, *db is null when the hive has
// no file (or an empty one) yet: every key but the root is absent. With it,
// the folder and the file are made as needed. Not thread-safe: the caller
// serialises.
LSTATUS AcquireHive(Hive hive, bool create, HiveDb** db);

}  // namespace platform::registry_store

#endif  // PLATFORM_POSIX_REGISTRY_HIVES_H_
