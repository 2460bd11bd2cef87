/*
 * Implements the Windows-style registry calls over the per-hive databases. Each call takes the one
 * handle-table lock through WithOpenKey and resolves the HKEY to an OpenKey: its hive, its key row
 * and the rights recorded when it was opened. After checking any rights it needs, it runs its
 * database work through InHive, which acquires the hive, opens a transaction, confirms the key
 * still exists and commits only when the work succeeds. A tree copy reads the source into a
 * TreeSnapshot in memory and replays it, parents first, onto the destination.
 */
#include "platform/posix/registry_store.h"

#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "platform/posix/registry_db.h"
#include "platform/posix/registry_hives.h"

namespace platform::registry_store {
namespace {

// What a handle stands for; `access` holds the rights asked for at open time and is only compared
// against, never checked against the key itself.
struct OpenKey {
  Hive hive = Hive::kCurrentUser;
  KeyId id = kRootKey;
  REGSAM access = 0;
};

// Handles of this process. One lock serialises every call, so the hive
// connections behind them need none of their own.
struct HandleTable {
  std::mutex mutex;
  std::map<uint32_t, OpenKey> keys;
  // The next handle number to try; it starts at 1, so 0 is never issued.
  uint32_t next = 1;
};

HandleTable& Table() {
  static HandleTable table;
  return table;
}

// AddHandle wraps back to 1 before reaching this, so issued handles always stay below it.
constexpr uint32_t kFirstPredefined = 0x80000000u;
// Rights RegDeleteTree demands of a handle whose own key it clears, that is, with an empty subkey
// path.
constexpr REGSAM kDeleteTreeAccess = DELETE | KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE | KEY_SET_VALUE;
constexpr REGSAM kCopySourceAccess = KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS;
constexpr REGSAM kCopyDestinationAccess = KEY_SET_VALUE | KEY_CREATE_SUB_KEY;

// The two root handles are never stored: they always resolve to their hive's root with
// KEY_ALL_ACCESS. Any other handle must be a live table entry. Callers hold the table lock.
LSTATUS Resolve(const HandleTable& table, HKEY handle, OpenKey* key) {
  if (handle == HKEY_CURRENT_USER || handle == HKEY_LOCAL_MACHINE) {
    *key = OpenKey{handle == HKEY_LOCAL_MACHINE ? Hive::kLocalMachine : Hive::kCurrentUser, kRootKey,
                   KEY_ALL_ACCESS};
    return ERROR_SUCCESS;
  }
  const auto found = table.keys.find(static_cast<uint32_t>(handle));
  if (found == table.keys.end()) return ERROR_INVALID_HANDLE;
  *key = found->second;
  return ERROR_SUCCESS;
}

// Takes `next`, then advances it, wrapping to 1 at kFirstPredefined, and skips numbers still in
// use. For example, with next at 0x7FFFFFFF that number is issued and next becomes 1.
HKEY AddHandle(HandleTable& table, const OpenKey& key) {
  uint32_t id = 0;
  do {
    id = table.next;
    table.next = table.next + 1 >= kFirstPredefined ? 1 : table.next + 1;
  } while (table.keys.count(id) != 0);
  table.keys.emplace(id, key);
  return HKEY{id};
}

// A null name is read as the empty name.
std::u16string_view Text(const char16_t* text) {
  return text ? std::u16string_view(text) : std::u16string_view();
}

// Backslash-separated components; empty ones are skipped as Windows does, but
// a leading backslash is refused.
LSTATUS SplitPath(const char16_t* subKey, std::vector<std::u16string_view>* parts) {
  // The returned parts are views into `subKey`, so they are valid only while the caller's string
  // lives.
  const std::u16string_view path = Text(subKey);
  if (!path.empty() && path.front() == u'\\') return ERROR_BAD_PATHNAME;
  size_t start = 0;
  // `<=` lets the last component, which has no trailing backslash, be taken. For "a\\b\\" the
  // parts are "a" then "b", and start ends past the size. An empty path gives no parts.
  while (start <= path.size()) {
    size_t end = path.find(u'\\', start);
    if (end == std::u16string_view::npos) end = path.size();
    if (end > start) {
      if (end - start > kMaxKeyNameLength) return ERROR_INVALID_PARAMETER;
      parts->push_back(path.substr(start, end - start));
    }
    start = end + 1;
  }
  return ERROR_SUCCESS;
}

// With no parts, *to is `from` itself. The first missing component stops the walk with FindChild's
// ERROR_FILE_NOT_FOUND.
LSTATUS Walk(HiveDb& db, KeyId from, const std::vector<std::u16string_view>& parts, KeyId* to) {
  KeyId at = from;
  for (std::u16string_view part : parts) {
    if (LSTATUS status = db.FindChild(at, part, &at); status != ERROR_SUCCESS) return status;
  }
  *to = at;
  return ERROR_SUCCESS;
}

// Scoped transaction: once Begin has succeeded, leaving without a successful commit rolls back.
// Any early return in InHive therefore undoes partial work.
class Transaction {
 public:
  Transaction(HiveDb& db, bool write) : db_(db) { status_ = db.Begin(write); }
  ~Transaction() {
    if (status_ == ERROR_SUCCESS && !committed_) db_.Rollback();
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  LSTATUS status() const { return status_; }
  // Keeps the work only when it succeeded.
  LSTATUS Finish(LSTATUS result) {
    // A failed result is passed back uncommitted, and the destructor rolls back. A failed commit
    // leaves committed_ false, so a rollback is tried as well.
    if (result != ERROR_SUCCESS) return result;
    result = db_.Commit();
    committed_ = result == ERROR_SUCCESS;
    return result;
  }

 private:
  HiveDb& db_;
  LSTATUS status_;
  bool committed_ = false;
};

// A handle's key can vanish through another handle or process; that shows as ERROR_KEY_DELETED
// rather than a missing path.
LSTATUS CheckExists(HiveDb& db, KeyId id) {
  bool exists = false;
  if (LSTATUS status = db.KeyExists(id, &exists); status != ERROR_SUCCESS) return status;
  return exists ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

// Runs `work` in one transaction on the key's hive, after checking that the
// key still exists. `absent` is the answer for the root of a hive that has no
// file yet.
template <typename Work>
LSTATUS InHive(const OpenKey& key, bool create, bool write, LSTATUS absent, Work&& work) {
  // With `create`, AcquireHive makes the folder and file, so a null db is possible only without
  // it. The existence check runs inside the transaction, so it and the work see the same state.
  HiveDb* db = nullptr;
  if (LSTATUS status = AcquireHive(key.hive, create, &db); status != ERROR_SUCCESS) return status;
  if (!db) return key.id == kRootKey ? absent : ERROR_KEY_DELETED;
  Transaction transaction(*db, write);
  if (transaction.status() != ERROR_SUCCESS) return transaction.status();
  if (LSTATUS status = CheckExists(*db, key.id); status != ERROR_SUCCESS) return status;
  return transaction.Finish(work(*db));
}

// What a tree copy takes from its source: the keys below the top, parents
// first, and the values of the top and of each of them.
struct TreeSnapshot {
  // The source key the copy starts from; it maps to the destination key itself.
  KeyId top = kRootKey;
  std::vector<KeyRow> keys;
  // Keyed by source row id; the top's entry holds the values copied onto the destination key.
  std::map<KeyId, std::vector<StoredValue>> values;
};

LSTATUS TakeSnapshot(HiveDb& db, KeyId from, const std::vector<std::u16string_view>& parts,
                     TreeSnapshot* tree) {
  if (LSTATUS status = Walk(db, from, parts, &tree->top); status != ERROR_SUCCESS) return status;
  if (LSTATUS status = db.Subtree(tree->top, &tree->keys); status != ERROR_SUCCESS) return status;
  // operator[] creates each map entry before Values fills it.
  if (LSTATUS status = db.Values(tree->top, &tree->values[tree->top]); status != ERROR_SUCCESS) return status;
  for (const KeyRow& row : tree->keys) {
    if (LSTATUS status = db.Values(row.id, &tree->values[row.id]); status != ERROR_SUCCESS) return status;
  }
  return ERROR_SUCCESS;
}

// `placed` maps source ids to destination ids. Subtree's parents-first order means each row's
// parent is already placed; if not, the data is treated as ERROR_BADDB. Because the whole snapshot
// is read before any write, copying a key into its own descendant copies only what existed
// beforehand.
LSTATUS ApplySnapshot(HiveDb& db, const TreeSnapshot& tree, KeyId destination) {
  std::map<KeyId, KeyId> placed{{tree.top, destination}};
  auto writeValues = [&](KeyId source, KeyId target) {
    const auto found = tree.values.find(source);
    if (found == tree.values.end()) return ERROR_SUCCESS;
    for (const StoredValue& value : found->second) {
      if (LSTATUS status = db.SetValue(target, value.name, value.type, value.data); status != ERROR_SUCCESS) {
        return status;
      }
    }
    return ERROR_SUCCESS;
  };
  if (LSTATUS status = writeValues(tree.top, destination); status != ERROR_SUCCESS) return status;
  for (const KeyRow& row : tree.keys) {
    const auto parent = placed.find(row.parent);
    if (parent == placed.end()) return ERROR_BADDB;
    KeyId child = kRootKey;
    // Children already present at the destination are reused, so the copy merges into them instead
    // of failing.
    LSTATUS status = db.FindChild(parent->second, row.name, &child);
    if (status == ERROR_FILE_NOT_FOUND) status = db.AddChild(parent->second, row.name, &child);
    if (status != ERROR_SUCCESS) return status;
    placed[row.id] = child;
    // Example: top T maps to D; child C of T is added under D as C'; grandchild G of C goes under
    // C'. Each gets its source values written.
    if (status = writeValues(row.id, child); status != ERROR_SUCCESS) return status;
  }
  return ERROR_SUCCESS;
}

// Every call on an open key: under the one lock, with the handle resolved and,
// when `needed` names any, its access rights checked.
template <typename Work>
LSTATUS WithOpenKey(HKEY key, REGSAM needed, Work&& work) {
  HandleTable& table = Table();
  std::lock_guard lock(table.mutex);
  OpenKey base;
  if (LSTATUS status = Resolve(table, key, &base); status != ERROR_SUCCESS) return status;
  if ((base.access & needed) != needed) return ERROR_ACCESS_DENIED;
  return work(table, base);
}

// A value's type and bytes into the caller's buffers, as RegQueryValueExW
// fills them: with too small a buffer, the size needed and ERROR_MORE_DATA.
LSTATUS CopyValueOut(const StoredValue& value, uint32_t* type, uint8_t* data, uint32_t* dataSize) {
  // With `data` null, only the type and size are reported. Example: a 10-byte value with *dataSize
  // of 4 sets *dataSize to 10, copies nothing and returns ERROR_MORE_DATA.
  const auto size = static_cast<uint32_t>(value.data.size());
  if (type) *type = value.type;
  if (data) {
    if (*dataSize < size) {
      *dataSize = size;
      return ERROR_MORE_DATA;
    }
    if (size != 0) std::memcpy(data, value.data.data(), size);
  }
  if (dataSize) *dataSize = size;
  return ERROR_SUCCESS;
}

}  // namespace

LSTATUS RegOpenKeyEx(HKEY key, const char16_t* subKey, REGSAM access, HKEY* result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  // The requested `access` is stored on the new handle without being checked against anything.
  return WithOpenKey(key, 0, [&](HandleTable& table, const OpenKey& base) {
    std::vector<std::u16string_view> parts;
    if (LSTATUS status = SplitPath(subKey, &parts); status != ERROR_SUCCESS) return status;
    KeyId target = base.id;
    // In a hive with no file yet, an empty path opens its root; any other path is not found. The
    // hive is not created.
    const LSTATUS status = InHive(base, false, false, parts.empty() ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND,
                                  [&](HiveDb& db) { return Walk(db, base.id, parts, &target); });
    if (status != ERROR_SUCCESS) return status;
    *result = AddHandle(table, OpenKey{base.hive, target, access});
    return ERROR_SUCCESS;
  });
}

LSTATUS RegCreateKeyEx(HKEY key, const char16_t* subKey, REGSAM access, HKEY* result, uint32_t* disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  return WithOpenKey(key, 0, [&](HandleTable& table, const OpenKey& base) {
    std::vector<std::u16string_view> parts;
    if (LSTATUS status = SplitPath(subKey, &parts); status != ERROR_SUCCESS) return status;
    KeyId target = base.id;
    bool created = false;
    // Creating makes the hive file if needed. Each missing component is added in turn, and once
    // one is added, its later components are new too. Any added component reports
    // REG_CREATED_NEW_KEY; a failure rolls all of them back.
    const LSTATUS status = InHive(base, true, true, ERROR_SUCCESS, [&](HiveDb& db) {
      for (std::u16string_view part : parts) {
        LSTATUS step = db.FindChild(target, part, &target);
        if (step == ERROR_FILE_NOT_FOUND) {
          step = db.AddChild(target, part, &target);
          created = true;
        }
        if (step != ERROR_SUCCESS) return step;
      }
      return ERROR_SUCCESS;
    });
    if (status != ERROR_SUCCESS) return status;
    *result = AddHandle(table, OpenKey{base.hive, target, access});
    if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
  });
}

LSTATUS RegCloseKey(HKEY key) {
  // Root handles are not in the table, so closing them does nothing; closing any other handle
  // twice gives ERROR_INVALID_HANDLE.
  if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE) return ERROR_SUCCESS;
  HandleTable& table = Table();
  std::lock_guard lock(table.mutex);
  return table.keys.erase(static_cast<uint32_t>(key)) != 0 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LSTATUS RegQueryValueEx(HKEY key, const char16_t* valueName, uint32_t* type, uint8_t* data,
                        uint32_t* dataSize) {
  // A buffer without a size to check it against is refused.
  if (data && !dataSize) return ERROR_INVALID_PARAMETER;
  return WithOpenKey(key, KEY_QUERY_VALUE, [&](HandleTable&, const OpenKey& base) {
    StoredValue value;
    // The root of a hive with no file has no values, so the answer is ERROR_FILE_NOT_FOUND.
    const LSTATUS status = InHive(base, false, false, ERROR_FILE_NOT_FOUND,
                                  [&](HiveDb& db) { return db.GetValue(base.id, Text(valueName), &value); });
    if (status != ERROR_SUCCESS) return status;
    return CopyValueOut(value, type, data, dataSize);
  });
}

LSTATUS RegSetValueEx(HKEY key, const char16_t* valueName, uint32_t type, const uint8_t* data,
                      uint32_t dataSize) {
  return WithOpenKey(key, KEY_SET_VALUE, [&](HandleTable&, const OpenKey& base) {
    // A null `data` with zero size stores an empty value.
    if (!data && dataSize != 0) return ERROR_NOACCESS;
    const std::u16string_view name = Text(valueName);
    if (name.size() > kMaxValueNameLength) return ERROR_INVALID_PARAMETER;
    const std::string_view bytes(reinterpret_cast<const char*>(data), data ? dataSize : 0);
    // Setting a value creates the hive file when it is missing, even for the root.
    return InHive(base, true, true, ERROR_SUCCESS,
                  [&](HiveDb& db) { return db.SetValue(base.id, name, type, bytes); });
  });
}

LSTATUS RegDeleteValue(HKEY key, const char16_t* valueName) {
  return WithOpenKey(key, KEY_SET_VALUE, [&](HandleTable&, const OpenKey& base) {
    // Unlike setting, deleting never creates the hive.
    return InHive(base, false, true, ERROR_FILE_NOT_FOUND,
                  [&](HiveDb& db) { return db.DeleteValue(base.id, Text(valueName)); });
  });
}

LSTATUS RegDeleteKey(HKEY key, const char16_t* subKey) {
  return WithOpenKey(key, 0, [&](HandleTable&, const OpenKey& base) {
    std::vector<std::u16string_view> parts;
    if (LSTATUS status = SplitPath(subKey, &parts); status != ERROR_SUCCESS) return status;
    // A hive's root can never be deleted; a key with subkeys is refused alike.
    return InHive(base, false, true, parts.empty() ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND,
                  [&](HiveDb& db) {
                    KeyId target = kRootKey;
                    if (LSTATUS status = Walk(db, base.id, parts, &target); status != ERROR_SUCCESS)
                      return status;
                    // With an empty path the handle's own key is the target; it is deleted too
                    // when childless, and only a root is refused here.
                    if (target == kRootKey) return ERROR_ACCESS_DENIED;
                    bool children = false;
                    if (LSTATUS status = db.HasChildren(target, &children); status != ERROR_SUCCESS)
                      return status;
                    if (children) return ERROR_ACCESS_DENIED;
                    return db.DeleteKeyRow(target);
                  });
  });
}

LSTATUS RegDeleteTree(HKEY key, const char16_t* subKey) {
  return WithOpenKey(key, 0, [&](HandleTable&, const OpenKey& base) {
    std::vector<std::u16string_view> parts;
    if (LSTATUS status = SplitPath(subKey, &parts); status != ERROR_SUCCESS) return status;
    // The rights are checked only when the handle's own key is cleared. With a subkey path no
    // rights are checked.
    if (parts.empty() && (base.access & kDeleteTreeAccess) != kDeleteTreeAccess) return ERROR_ACCESS_DENIED;
    return InHive(base, false, true, parts.empty() ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND, [&](HiveDb& db) {
      KeyId target = kRootKey;
      if (LSTATUS status = Walk(db, base.id, parts, &target); status != ERROR_SUCCESS) return status;
      if (LSTATUS status = db.DeleteSubtree(target); status != ERROR_SUCCESS) return status;
      // With an empty path the key survives with no subkeys and no values; otherwise the named
      // key's row goes too.
      return parts.empty() ? db.DeleteValues(target) : db.DeleteKeyRow(target);
    });
  });
}

LSTATUS RegEnumKeyEx(HKEY key, uint32_t index, char16_t* name, uint32_t* nameLength) {
  if (!name || !nameLength) return ERROR_INVALID_PARAMETER;
  return WithOpenKey(key, KEY_ENUMERATE_SUB_KEYS, [&](HandleTable&, const OpenKey& base) {
    std::u16string child;
    const LSTATUS status = InHive(base, false, false, ERROR_NO_MORE_ITEMS,
                                  [&](HiveDb& db) { return db.ChildAt(base.id, index, &child); });
    if (status != ERROR_SUCCESS) return status;
    // *nameLength is in characters and must leave room for the terminator. Example: "Run" with 3
    // gives ERROR_MORE_DATA and leaves *nameLength unchanged; with 4 it copies and sets 3.
    if (child.size() >= *nameLength) return ERROR_MORE_DATA;
    child.copy(name, child.size());
    name[child.size()] = u'\0';
    *nameLength = static_cast<uint32_t>(child.size());
    return ERROR_SUCCESS;
  });
}

LSTATUS RegEnumValue(HKEY key, uint32_t index, char16_t* name, uint32_t* nameLength, uint32_t* type,
                     uint8_t* data, uint32_t* dataSize) {
  if (!name || !nameLength || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
  return WithOpenKey(key, KEY_QUERY_VALUE, [&](HandleTable&, const OpenKey& base) {
    StoredValue value;
    const LSTATUS status = InHive(base, false, false, ERROR_NO_MORE_ITEMS,
                                  [&](HiveDb& db) { return db.ValueAt(base.id, index, &value); });
    if (status != ERROR_SUCCESS) return status;
    // The name is checked first, so a short name buffer returns nothing, not even the data.
    if (value.name.size() >= *nameLength) return ERROR_MORE_DATA;
    value.name.copy(name, value.name.size());
    name[value.name.size()] = u'\0';
    *nameLength = static_cast<uint32_t>(value.name.size());
    return CopyValueOut(value, type, data, dataSize);
  });
}

LSTATUS RegCopyTree(HKEY source, const char16_t* subKey, HKEY destination) {
  return WithOpenKey(source, 0, [&](HandleTable& table, const OpenKey& from) {
    OpenKey to;
    std::vector<std::u16string_view> parts;
    // The destination is resolved under the same lock. Its rights are always checked, while the
    // source's are checked only when its own key is copied.
    if (LSTATUS status = Resolve(table, destination, &to); status != ERROR_SUCCESS) return status;
    if (LSTATUS status = SplitPath(subKey, &parts); status != ERROR_SUCCESS) return status;
    if (parts.empty() && (from.access & kCopySourceAccess) != kCopySourceAccess) return ERROR_ACCESS_DENIED;
    if ((to.access & kCopyDestinationAccess) != kCopyDestinationAccess) return ERROR_ACCESS_DENIED;

    TreeSnapshot tree;
    if (from.hive == to.hive) {
      // One transaction: no other process can change the source in between.
      return InHive(to, true, true, ERROR_SUCCESS, [&](HiveDb& db) {
        if (LSTATUS status = CheckExists(db, from.id); status != ERROR_SUCCESS) return status;
        if (LSTATUS status = TakeSnapshot(db, from.id, parts, &tree); status != ERROR_SUCCESS) return status;
        return ApplySnapshot(db, tree, to.id);
      });
    }
    // Across hives the copy takes two transactions, with the snapshot held in memory between them.
    const LSTATUS taken = InHive(from, false, false, parts.empty() ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND,
                                 [&](HiveDb& db) { return TakeSnapshot(db, from.id, parts, &tree); });
    if (taken != ERROR_SUCCESS) return taken;
    return InHive(to, true, true, ERROR_SUCCESS, [&](HiveDb& db) { return ApplySnapshot(db, tree, to.id); });
  });
}

// Moves the hive's write-ahead log into its file, outside any transaction. A hive with no file is
// not created and has nothing to flush.
LSTATUS RegFlushKey(HKEY key) {
  return WithOpenKey(key, 0, [&](HandleTable&, const OpenKey& base) {
    HiveDb* db = nullptr;
    if (LSTATUS status = AcquireHive(base.hive, false, &db); status != ERROR_SUCCESS) return status;
    return db ? db->Checkpoint() : ERROR_SUCCESS;
  });
}

}  // namespace platform::registry_store
