#include "platform/posix/registry_hives.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/posix/folders.h"

namespace platform::registry_store {
namespace {

struct Connection {
  std::string path;
  dev_t device = 0;
  ino_t inode = 0;
  pid_t pid = 0;
  std::unique_ptr<HiveDb> db;
};

void Retire(Connection& connection);

// A process started by fork() must not close what it inherited, even at exit.
struct ConnectionTable {
  std::array<Connection, 2> hives;
  ~ConnectionTable() {
    for (Connection& connection : hives) {
      if (connection.db && connection.pid != getpid()) Retire(connection);
    }
  }
};

std::array<Connection, 2>& Connections() {
  static ConnectionTable table;
  return table.hives;
}

// Connections that must never be closed: SQLite's last close of a database
// checkpoints and unlinks "-wal" and "-shm" by name, which would hit the live
// files of a database since put at that path, or the parent's after a fork.
void Retire(Connection& connection) {
  static auto* retired = new std::vector<HiveDb*>();
  if (connection.db) retired->push_back(connection.db.release());
  connection = Connection();
}

bool SameFile(const Connection& connection, const struct stat& st) {
  return connection.device == st.st_dev && connection.inode == st.st_ino;
}

// Drops a connection that no longer matches the file at `path`.
void Forget(Connection& connection, const std::string& path, const struct stat* st) {
  if (!connection.db) return;
  if (connection.pid != getpid()) return Retire(connection);
  if (connection.path == path && st && SameFile(connection, *st)) return;
  struct stat old {};
  const bool stillThere = stat(connection.path.c_str(), &old) == 0 && SameFile(connection, old);
  if (stillThere) {
    connection = Connection();  // its path is no longer the hive's: closing is safe
  } else {
    Retire(connection);
  }
}

// Lays a new hive out under a private name and links it to `path`, so other
// processes find either no file or a complete hive there. When another
// process got there first, its hive is kept and this one dropped.
LSTATUS CreateHiveFile(const std::string& path) {
  static unsigned sequence = 0;
  const std::string fresh = path + ".new-" + std::to_string(getpid()) + "-" + std::to_string(++sequence);
  LSTATUS status = ERROR_SUCCESS;
  {
    std::unique_ptr<HiveDb> db;
    status = HiveDb::Open(fresh, true, &db);
    if (status == ERROR_SUCCESS) status = db->CreateSchema();
  }
  if (status == ERROR_SUCCESS && link(fresh.c_str(), path.c_str()) != 0 && errno != EEXIST) {
    status = errno == EACCES || errno == EPERM ? ERROR_ACCESS_DENIED : ERROR_REGISTRY_IO_FAILED;
  }
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) unlink((fresh + suffix).c_str());
  return status;
}

}  // namespace

std::string RegistryFolder() {
  const char* configured = std::getenv("VANTREL_REGISTRY_DIR");
  if (configured && *configured) return configured;
  const std::string config = ConfigFolder();
  return config.empty() ? std::string() : config + "/vantrel/registry";
}

LSTATUS AcquireHive(Hive hive, bool create, HiveDb** db) {
  *db = nullptr;
  const std::string folder = RegistryFolder();
  if (folder.empty()) return ERROR_PATH_NOT_FOUND;
  const std::string path =
      folder + (hive == Hive::kLocalMachine ? "/HKEY_LOCAL_MACHINE.db" : "/HKEY_CURRENT_USER.db");

  Connection& connection = Connections()[hive == Hive::kLocalMachine ? 1 : 0];
  struct stat st {};
  const bool exists = stat(path.c_str(), &st) == 0;
  if (!exists && errno != ENOENT && errno != ENOTDIR) return ERROR_ACCESS_DENIED;
  Forget(connection, path, exists ? &st : nullptr);

  if (!connection.db) {
    if (!exists) {
      if (!create) return ERROR_SUCCESS;
      if (!CreateDirectories(folder, 0700)) return ERROR_PATH_NOT_FOUND;
      if (LSTATUS status = CreateHiveFile(path); status != ERROR_SUCCESS) return status;
    }
    std::unique_ptr<HiveDb> opened;
    if (LSTATUS status = HiveDb::Open(path, false, &opened); status != ERROR_SUCCESS) return status;
    if (stat(path.c_str(), &st) != 0) return ERROR_REGISTRY_IO_FAILED;
    connection = Connection{path, st.st_dev, st.st_ino, getpid(), std::move(opened)};
  }

  HiveDb& open = *connection.db;
  if (open.content() == HiveDb::Content::kEmpty) {
    if (LSTATUS status = create ? open.CreateSchema() : open.Refresh(); status != ERROR_SUCCESS)
      return status;
    if (open.content() == HiveDb::Content::kEmpty) return ERROR_SUCCESS;
  }
  *db = &open;
  return ERROR_SUCCESS;
}

}  // namespace platform::registry_store
