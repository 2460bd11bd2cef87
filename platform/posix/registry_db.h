// One hive's SQLite database: schema, prepared statements and the key and
// value rows the Windows-like registry calls are built from.
#ifndef PLATFORM_POSIX_REGISTRY_DB_H_
#define PLATFORM_POSIX_REGISTRY_DB_H_

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/registry_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform::registry_store {

// The most a hive's file holds; the same figure as the settings' bound the
// broker keeps (checked where both are seen, in the registry's POSIX side).
inline constexpr uint64_t kMaxHiveFileBytes = uint64_t{32} << 20;

using KeyId = int64_t;
// The hive's root key has no row of its own.
inline constexpr KeyId kRootKey = 0;

struct KeyRow {
  KeyId id = 0;
  KeyId parent = 0;
  std::u16string name;
};

struct StoredValue {
  std::u16string name;
  uint32_t type = 0;
  std::string data;
};

class HiveDb {
 public:
  enum class Content { kRegistry, kEmpty };

  ~HiveDb();
  HiveDb(const HiveDb&) = delete;
  HiveDb& operator=(const HiveDb&) = delete;

  // Opens the file at `path`, creating it when `create`. A file holding
  // something other than a hive gives ERROR_BADDB.
  static LSTATUS Open(const std::string& path, bool create, std::unique_ptr<HiveDb>* out);

  // kEmpty: a new or zero-length file with no hive in it yet.
  Content content() const { return content_; }
  // Looks again, for a file another process may have laid out meanwhile.
  LSTATUS Refresh();
  // Lays out an empty file as a hive. Switching the file to a write-ahead log
  // does not wait for other processes, so new hives are laid out under a
  // private name and then linked into place.
  LSTATUS CreateSchema();

  LSTATUS Begin(bool write);
  LSTATUS Commit();
  void Rollback();
  // Moves the write-ahead log into the database file.
  LSTATUS Checkpoint();

  LSTATUS KeyExists(KeyId id, bool* exists);
  // ERROR_FILE_NOT_FOUND when there is no such child.
  LSTATUS FindChild(KeyId parent, std::u16string_view name, KeyId* child);
  LSTATUS AddChild(KeyId parent, std::u16string_view name, KeyId* child);
  LSTATUS HasChildren(KeyId id, bool* any);
  // ERROR_NO_MORE_ITEMS past the last child.
  LSTATUS ChildAt(KeyId parent, uint32_t index, std::u16string* name);
  // Every key below `id`, parents before their children.
  LSTATUS Subtree(KeyId id, std::vector<KeyRow>* rows);
  // Removes every key below `id` with their values.
  LSTATUS DeleteSubtree(KeyId id);
  // Removes the key's row and its values; it must have no children.
  LSTATUS DeleteKeyRow(KeyId id);

  LSTATUS GetValue(KeyId key, std::u16string_view name, StoredValue* value);
  // Replaces the data of an existing value in place, keeping its name.
  LSTATUS SetValue(KeyId key, std::u16string_view name, uint32_t type, std::string_view data);
  LSTATUS DeleteValue(KeyId key, std::u16string_view name);
  LSTATUS DeleteValues(KeyId key);
  LSTATUS ValueAt(KeyId key, uint32_t index, StoredValue* value);
  LSTATUS Values(KeyId key, std::vector<StoredValue>* values);

 private:
  enum Statement : size_t {
    kKeyExists,
    kFindChild,
    kAddChild,
    kHasChildren,
    kChildAt,
    kSubtree,
    kDeleteSubtreeValues,
    kDeleteSubtreeKeys,
    kDeleteKeyRow,
    kGetValue,
    kSetValue,
    kDeleteValue,
    kDeleteValues,
    kValueAt,
    kValues,
    kBegin,
    kBeginImmediate,
    kCommit,
    kRollback,
    kStatementCount
  };
  class Use;

  explicit HiveDb(sqlite3* db) : db_(db) {}
  // Bounds the file's size for this connection.
  LSTATUS LimitSize();
  LSTATUS Inspect();
  LSTATUS Exec(const char* sql);
  LSTATUS Prepare(Statement which, sqlite3_stmt** stmt);
  LSTATUS Fail(int rc) const;

  sqlite3* db_;
  Content content_ = Content::kEmpty;
  std::array<sqlite3_stmt*, kStatementCount> statements_{};
};

}  // namespace platform::registry_store

#endif  // PLATFORM_POSIX_REGISTRY_DB_H_
