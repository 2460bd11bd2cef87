#include "platform/posix/registry_db.h"

#include <sqlite3.h>

#include <cerrno>
#include <iterator>

namespace platform::registry_store {
namespace {

// Marks a database as a hive, so a foreign SQLite file is refused, not used.
constexpr int kApplicationId = 0x56524547;  // "VREG"
constexpr int kSchemaVersion = 1;
// A hive's file never grows past the settings' bound: a write or copy that
// would pass it fails with ERROR_DISK_FULL and its transaction leaves nothing
// behind.
constexpr sqlite3_int64 kMaxHiveBytes = static_cast<sqlite3_int64>(kMaxHiveFileBytes);
// Another process holding the write lock waits this long before it is an error.
constexpr int kBusyTimeoutMs = 10000;

// Names are stored as little-endian UTF-16 so any code unit survives; the
// fold column makes lookups case-insensitive for ASCII only, as Windows keys
// compare in the cases this product meets.
constexpr const char* kSchema =
    "CREATE TABLE keys(id INTEGER PRIMARY KEY AUTOINCREMENT, parent INTEGER NOT NULL,"
    " name BLOB NOT NULL, fold BLOB NOT NULL, UNIQUE(parent, fold));"
    "CREATE INDEX keys_by_parent ON keys(parent);"
    "CREATE TABLE vals(seq INTEGER PRIMARY KEY AUTOINCREMENT, key INTEGER NOT NULL,"
    " name BLOB NOT NULL, fold BLOB NOT NULL, type INTEGER NOT NULL, data BLOB NOT NULL,"
    " UNIQUE(key, fold));"
    "CREATE INDEX vals_by_key ON vals(key);";

// UNION, not UNION ALL: a damaged file whose parents form a cycle still ends.
#define VREG_SUBTREE                                               \
  "WITH RECURSIVE sub(id) AS (SELECT id FROM keys WHERE parent=?1" \
  " UNION SELECT keys.id FROM keys JOIN sub ON keys.parent=sub.id) "

constexpr const char* kSql[] = {
    "SELECT 1 FROM keys WHERE id=?1",
    "SELECT id FROM keys WHERE parent=?1 AND fold=?2",
    "INSERT INTO keys(parent, name, fold) VALUES(?1, ?2, ?3)",
    "SELECT 1 FROM keys WHERE parent=?1 LIMIT 1",
    "SELECT name FROM keys WHERE parent=?1 ORDER BY id LIMIT 1 OFFSET ?2",
    (VREG_SUBTREE
     "SELECT keys.id, keys.parent, keys.name FROM keys JOIN sub ON keys.id=sub.id ORDER BY keys.id"),
    ("DELETE FROM vals WHERE key IN (" VREG_SUBTREE "SELECT id FROM sub)"),
    ("DELETE FROM keys WHERE id IN (" VREG_SUBTREE "SELECT id FROM sub)"),
    "DELETE FROM keys WHERE id=?1",
    "SELECT name, type, data FROM vals WHERE key=?1 AND fold=?2",
    // Parenthesised: one statement written on two lines, not a missing comma.
    ("INSERT INTO vals(key, name, fold, type, data) VALUES(?1, ?2, ?3, ?4, ?5)"
     " ON CONFLICT(key, fold) DO UPDATE SET type=excluded.type, data=excluded.data"),
    "DELETE FROM vals WHERE key=?1 AND fold=?2",
    "DELETE FROM vals WHERE key=?1",
    "SELECT name, type, data FROM vals WHERE key=?1 ORDER BY seq LIMIT 1 OFFSET ?2",
    "SELECT name, type, data FROM vals WHERE key=?1 ORDER BY seq",
    "BEGIN",
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
};
#undef VREG_SUBTREE

std::string Encode(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

std::u16string Decode(std::string_view bytes) {
  std::u16string text;
  text.reserve(bytes.size() / 2);
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                         (static_cast<unsigned char>(bytes[i + 1]) << 8)));
  }
  return text;
}

std::string Fold(std::u16string_view text) {
  std::u16string lower(text);
  for (char16_t& unit : lower) {
    if (unit >= u'A' && unit <= u'Z') unit = static_cast<char16_t>(unit - u'A' + u'a');
  }
  return Encode(lower);
}

LSTATUS StatusFromSqlite(int rc, int systemErrno) {
  switch (rc & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return ERROR_SUCCESS;
    case SQLITE_ERROR:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
    case SQLITE_SCHEMA:
      return ERROR_BADDB;
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_READONLY:
      return ERROR_ACCESS_DENIED;
    case SQLITE_CANTOPEN:
      if (systemErrno == EACCES || systemErrno == EPERM) return ERROR_ACCESS_DENIED;
      if (systemErrno == ENOENT || systemErrno == ENOTDIR) return ERROR_PATH_NOT_FOUND;
      return ERROR_REGISTRY_IO_FAILED;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return ERROR_BUSY;
    case SQLITE_NOMEM:
      return ERROR_OUTOFMEMORY;
    case SQLITE_FULL:
      return ERROR_DISK_FULL;
    case SQLITE_TOOBIG:
      return ERROR_INVALID_PARAMETER;
    default:
      return ERROR_REGISTRY_IO_FAILED;
  }
}

}  // namespace

// One use of a prepared statement: bound, stepped, and reset when done.
class HiveDb::Use {
 public:
  Use(HiveDb& db, Statement which) : db_(db) { status_ = db.Prepare(which, &stmt_); }
  ~Use() {
    if (stmt_) {
      sqlite3_reset(stmt_);
      sqlite3_clear_bindings(stmt_);
    }
  }
  Use(const Use&) = delete;
  Use& operator=(const Use&) = delete;

  void Bind(int index, int64_t number) {
    if (status_ == ERROR_SUCCESS) Check(sqlite3_bind_int64(stmt_, index, number));
  }
  void Bind(int index, std::string_view bytes) {
    if (status_ != ERROR_SUCCESS) return;
    // A null pointer would bind SQL NULL; an empty value is a zero-length blob.
    Check(bytes.empty() ? sqlite3_bind_zeroblob(stmt_, index, 0)
                        : sqlite3_bind_blob64(stmt_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT));
  }

  // *row tells whether a row came; the status covers every other outcome.
  LSTATUS Step(bool* row = nullptr) {
    if (status_ != ERROR_SUCCESS) return status_;
    const int rc = sqlite3_step(stmt_);
    if (row) *row = rc == SQLITE_ROW;
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) return ERROR_SUCCESS;
    return status_ = db_.Fail(rc);
  }

  int64_t Number(int column) const { return sqlite3_column_int64(stmt_, column); }
  std::string Bytes(int column) const {
    const void* data = sqlite3_column_blob(stmt_, column);
    const int size = sqlite3_column_bytes(stmt_, column);
    return data && size > 0 ? std::string(static_cast<const char*>(data), static_cast<size_t>(size))
                            : std::string();
  }
  int Changes() const { return sqlite3_changes(db_.db_); }

 private:
  void Check(int rc) {
    if (rc != SQLITE_OK) status_ = db_.Fail(rc);
  }

  HiveDb& db_;
  sqlite3_stmt* stmt_ = nullptr;
  LSTATUS status_ = ERROR_SUCCESS;
};

HiveDb::~HiveDb() {
  for (sqlite3_stmt* stmt : statements_) sqlite3_finalize(stmt);
  sqlite3_close_v2(db_);
}

LSTATUS HiveDb::Open(const std::string& path, bool create, std::unique_ptr<HiveDb>* out) {
  sqlite3* raw = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
  const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
  std::unique_ptr<HiveDb> db(new HiveDb(raw));
  if (rc != SQLITE_OK) return raw ? db->Fail(rc) : ERROR_OUTOFMEMORY;
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  // With a write-ahead log, NORMAL loses at most the last commits on power
  // failure and never consistency; FULL would sync on every setting saved.
  if (LSTATUS status = db->Exec("PRAGMA synchronous=NORMAL"); status != ERROR_SUCCESS) return status;
  if (LSTATUS status = db->LimitSize(); status != ERROR_SUCCESS) return status;
  if (LSTATUS status = db->Inspect(); status != ERROR_SUCCESS) return status;
  *out = std::move(db);
  return ERROR_SUCCESS;
}

LSTATUS HiveDb::LimitSize() {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT page_size FROM pragma_page_size", -1, &stmt, nullptr);
  sqlite3_int64 pageSize = 0;
  if (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) pageSize = sqlite3_column_int64(stmt, 0);
  sqlite3_finalize(stmt);
  if (rc != SQLITE_ROW) return Fail(rc);
  if (pageSize <= 0) return ERROR_BADDB;
  // A file already larger keeps its size as the limit: it can shrink, not grow.
  // The write-ahead log is cut back to the same size whenever it is reset.
  if (LSTATUS status = Exec(("PRAGMA max_page_count=" + std::to_string(kMaxHiveBytes / pageSize)).c_str());
      status != ERROR_SUCCESS) {
    return status;
  }
  return Exec(("PRAGMA journal_size_limit=" + std::to_string(kMaxHiveBytes)).c_str());
}

LSTATUS HiveDb::Refresh() {
  return Inspect();
}

LSTATUS HiveDb::Inspect() {
  // One statement, so a file another process is laying out is seen either
  // before or after, never half done.
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(
      db_,
      "SELECT (SELECT application_id FROM pragma_application_id),"
      " (SELECT user_version FROM pragma_user_version), (SELECT count(*) FROM sqlite_schema)",
      -1, &stmt, nullptr);
  int64_t values[3] = {};
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(stmt);
    for (int i = 0; rc == SQLITE_ROW && i < 3; ++i) values[i] = sqlite3_column_int64(stmt, i);
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_ROW) return Fail(rc);
  if (values[0] == kApplicationId && values[1] == kSchemaVersion) {
    content_ = Content::kRegistry;
  } else if (values[0] == 0 && values[1] == 0 && values[2] == 0) {
    content_ = Content::kEmpty;
  } else {
    return ERROR_BADDB;
  }
  return ERROR_SUCCESS;
}

LSTATUS HiveDb::CreateSchema() {
  // The log mode is kept in the file; it cannot change inside a transaction.
  if (LSTATUS status = Exec("PRAGMA journal_mode=WAL"); status != ERROR_SUCCESS) return status;
  if (LSTATUS status = Begin(true); status != ERROR_SUCCESS) return status;
  LSTATUS status = Inspect();
  if (status == ERROR_SUCCESS && content_ == Content::kEmpty) {
    status = Exec(kSchema);
    if (status == ERROR_SUCCESS) {
      status = Exec(("PRAGMA application_id=" + std::to_string(kApplicationId)).c_str());
    }
    if (status == ERROR_SUCCESS)
      status = Exec(("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
  }
  if (status == ERROR_SUCCESS) status = Commit();
  if (status != ERROR_SUCCESS) {
    Rollback();
    content_ = Content::kEmpty;
    return status;
  }
  content_ = Content::kRegistry;
  return ERROR_SUCCESS;
}

LSTATUS HiveDb::Begin(bool write) {
  return Use(*this, write ? kBeginImmediate : kBegin).Step();
}

LSTATUS HiveDb::Commit() {
  return Use(*this, kCommit).Step();
}

void HiveDb::Rollback() {
  if (!sqlite3_get_autocommit(db_)) Use(*this, kRollback).Step();
}

LSTATUS HiveDb::Checkpoint() {
  const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  return rc == SQLITE_OK ? ERROR_SUCCESS : Fail(rc);
}

LSTATUS HiveDb::KeyExists(KeyId id, bool* exists) {
  if (id == kRootKey) {
    *exists = true;
    return ERROR_SUCCESS;
  }
  Use use(*this, kKeyExists);
  use.Bind(1, id);
  return use.Step(exists);
}

LSTATUS HiveDb::FindChild(KeyId parent, std::u16string_view name, KeyId* child) {
  Use use(*this, kFindChild);
  use.Bind(1, parent);
  use.Bind(2, Fold(name));
  bool row = false;
  if (LSTATUS status = use.Step(&row); status != ERROR_SUCCESS) return status;
  if (!row) return ERROR_FILE_NOT_FOUND;
  *child = use.Number(0);
  return ERROR_SUCCESS;
}

LSTATUS HiveDb::AddChild(KeyId parent, std::u16string_view name, KeyId* child) {
  Use use(*this, kAddChild);
  use.Bind(1, parent);
  use.Bind(2, Encode(name));
  use.Bind(3, Fold(name));
  if (LSTATUS status = use.Step(); status != ERROR_SUCCESS) return status;
  *child = sqlite3_last_insert_rowid(db_);
  return ERROR_SUCCESS;
}

LSTATUS HiveDb::HasChildren(KeyId id, bool* any) {
  Use use(*this, kHasChildren);
  use.Bind(1, id);
  return use.Step(any);
}

LSTATUS HiveDb::ChildAt(KeyId parent, uint32_t index, std::u16string* name) {
  Use use(*this, kChildAt);
  use.Bind(1, parent);
  use.Bind(2, int64_t{index});
  bool row = false;
  if (LSTATUS status = use.Step(&row); status != ERROR_SUCCESS) return status;
  if (!row) return ERROR_NO_MORE_ITEMS;
  *name = Decode(use.Bytes(0));
  return ERROR_SUCCESS;
}

LSTATUS HiveDb::Subtree(KeyId id, std::vector<KeyRow>* rows) {
  Use use(*this, kSubtree);
  use.Bind(1, id);
  for (;;) {
    bool row = false;
    if (LSTATUS status = use.Step(&row); status != ERROR_SUCCESS) return status;
    if (!row) return ERROR_SUCCESS;
    rows->push_back(KeyRow{use.Number(0), use.Number(1), Decode(use.Bytes(2))});
  }
}

LSTATUS HiveDb::DeleteSubtree(KeyId id) {
  for (Statement which : {kDeleteSubtreeValues, kDeleteSubtreeKeys}) {
    Use use(*this, which);
    use.Bind(1, id);
    if (LSTATUS status = use.Step(); status != ERROR_SUCCESS) return status;
  }
  return ERROR_SUCCESS;
}

LSTATUS HiveDb::DeleteKeyRow(KeyId id) {
  if (LSTATUS status = DeleteValues(id); status != ERROR_SUCCESS) return status;
  Use use(*this, kDeleteKeyRow);
  use.Bind(1, id);
  return use.Step();
}

LSTATUS HiveDb::GetValue(KeyId key, std::u16string_view name, StoredValue* value) {
  Use use(*this, kGetValue);
  use.Bind(1, key);
  use.Bind(2, Fold(name));
  bool row = false;
  if (LSTATUS status = use.Step(&row); status != ERROR_SUCCESS) return status;
  if (!row) return ERROR_FILE_NOT_FOUND;
  *value = StoredValue{Decode(use.Bytes(0)), static_cast<uint32_t>(use.Number(1)), use.Bytes(2)};
  return ERROR_SUCCESS;
}

LSTATUS HiveDb::SetValue(KeyId key, std::u16string_view name, uint32_t type, std::string_view data) {
  Use use(*this, kSetValue);
  use.Bind(1, key);
  use.Bind(2, Encode(name));
  use.Bind(3, Fold(name));
  use.Bind(4, int64_t{type});
  use.Bind(5, data);
  return use.Step();
}

LSTATUS HiveDb::DeleteValue(KeyId key, std::u16string_view name) {
  Use use(*this, kDeleteValue);
  use.Bind(1, key);
  use.Bind(2, Fold(name));
  if (LSTATUS status = use.Step(); status != ERROR_SUCCESS) return status;
  return use.Changes() > 0 ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

LSTATUS HiveDb::DeleteValues(KeyId key) {
  Use use(*this, kDeleteValues);
  use.Bind(1, key);
  return use.Step();
}

LSTATUS HiveDb::ValueAt(KeyId key, uint32_t index, StoredValue* value) {
  Use use(*this, kValueAt);
  use.Bind(1, key);
  use.Bind(2, int64_t{index});
  bool row = false;
  if (LSTATUS status = use.Step(&row); status != ERROR_SUCCESS) return status;
  if (!row) return ERROR_NO_MORE_ITEMS;
  *value = StoredValue{Decode(use.Bytes(0)), static_cast<uint32_t>(use.Number(1)), use.Bytes(2)};
  return ERROR_SUCCESS;
}

LSTATUS HiveDb::Values(KeyId key, std::vector<StoredValue>* values) {
  Use use(*this, kValues);
  use.Bind(1, key);
  for (;;) {
    bool row = false;
    if (LSTATUS status = use.Step(&row); status != ERROR_SUCCESS) return status;
    if (!row) return ERROR_SUCCESS;
    values->push_back(StoredValue{Decode(use.Bytes(0)), static_cast<uint32_t>(use.Number(1)), use.Bytes(2)});
  }
}

LSTATUS HiveDb::Exec(const char* sql) {
  const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  return rc == SQLITE_OK ? ERROR_SUCCESS : Fail(rc);
}

LSTATUS HiveDb::Prepare(Statement which, sqlite3_stmt** stmt) {
  static_assert(std::size(kSql) == kStatementCount);
  if (!statements_[which]) {
    const int rc =
        sqlite3_prepare_v3(db_, kSql[which], -1, SQLITE_PREPARE_PERSISTENT, &statements_[which], nullptr);
    if (rc != SQLITE_OK) {
      statements_[which] = nullptr;
      return Fail(rc);
    }
  }
  *stmt = statements_[which];
  return ERROR_SUCCESS;
}

LSTATUS HiveDb::Fail(int rc) const {
  return StatusFromSqlite(rc, sqlite3_system_errno(db_));
}

}  // namespace platform::registry_store
