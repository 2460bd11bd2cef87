#include "platform/posix/registry_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "tests/platform/posix/scoped_env.h"

namespace platform::registry_store {
namespace {

using testing_support::ScopedEnv;
using testing_support::TempFolder;

// Opens and closes keys for a test; every handle is closed at the end.
class RegistryStoreTest : public ::testing::Test {
 protected:
  RegistryStoreTest() : env_("VANTREL_REGISTRY_DIR", folder_ / "a/b/registry") {}
  ~RegistryStoreTest() override {
    for (HKEY key : opened_) RegCloseKey(key);
  }

  HKEY Create(const char16_t* path, REGSAM access = KEY_ALL_ACCESS, HKEY root = HKEY_CURRENT_USER) {
    HKEY key{};
    EXPECT_EQ(RegCreateKeyEx(root, path, access, &key, nullptr), ERROR_SUCCESS);
    opened_.push_back(key);
    return key;
  }
  HKEY Open(const char16_t* path, REGSAM access = KEY_ALL_ACCESS, HKEY root = HKEY_CURRENT_USER) {
    HKEY key{};
    EXPECT_EQ(RegOpenKeyEx(root, path, access, &key), ERROR_SUCCESS);
    opened_.push_back(key);
    return key;
  }
  static LSTATUS OpenStatus(const char16_t* path, HKEY root = HKEY_CURRENT_USER) {
    HKEY key{};
    const LSTATUS status = RegOpenKeyEx(root, path, KEY_READ, &key);
    if (status == ERROR_SUCCESS) RegCloseKey(key);
    return status;
  }
  static LSTATUS SetString(HKEY key, const char16_t* name, std::u16string_view text) {
    const std::u16string data(text);
    return RegSetValueEx(key, name, REG_SZ, reinterpret_cast<const uint8_t*>(data.c_str()),
                         static_cast<uint32_t>((data.size() + 1) * 2));
  }
  static std::u16string GetString(HKEY key, const char16_t* name) {
    char16_t buffer[256] = {};
    uint32_t size = sizeof(buffer) - 2;
    uint32_t type = 0;
    if (RegQueryValueEx(key, name, &type, reinterpret_cast<uint8_t*>(buffer), &size) != ERROR_SUCCESS)
      return u"?";
    return buffer;
  }
  static std::vector<std::u16string> SubkeyNames(HKEY key) {
    std::vector<std::u16string> names;
    char16_t name[300];
    for (uint32_t i = 0;; ++i) {
      uint32_t length = 300;
      if (RegEnumKeyEx(key, i, name, &length) != ERROR_SUCCESS) return names;
      names.emplace_back(name, length);
    }
  }
  static std::vector<std::u16string> ValueNames(HKEY key) {
    std::vector<std::u16string> names;
    char16_t name[300];
    for (uint32_t i = 0;; ++i) {
      uint32_t length = 300;
      if (RegEnumValue(key, i, name, &length, nullptr, nullptr, nullptr) != ERROR_SUCCESS) return names;
      names.emplace_back(name, length);
    }
  }

  TempFolder folder_;
  ScopedEnv env_;
  std::vector<HKEY> opened_;
};

TEST_F(RegistryStoreTest, ReadsCreateNothingAndTheFirstWriteMakesTheFolderPrivate) {
  const std::string registry = folder_ / "a/b/registry";
  EXPECT_EQ(RegistryFolder(), registry);
  EXPECT_EQ(OpenStatus(u"Software"), ERROR_FILE_NOT_FOUND);
  HKEY root = Open(u"");
  char16_t name[10];
  uint32_t length = 10;
  EXPECT_EQ(RegEnumKeyEx(root, 0, name, &length), ERROR_NO_MORE_ITEMS);
  EXPECT_EQ(RegQueryValueEx(root, u"x", nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, u"Software"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteTree(HKEY_CURRENT_USER, u""), ERROR_SUCCESS);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "a"));

  Create(u"Software\\Vantrel");
  struct stat st {};
  for (const char* made : {"a", "a/b", "a/b/registry"}) {
    ASSERT_EQ(stat((folder_ / made).c_str(), &st), 0) << made;
    EXPECT_EQ(st.st_mode & 07777, 0700u) << made;
  }
  EXPECT_TRUE(std::filesystem::exists(registry + "/HKEY_CURRENT_USER.db"));
  EXPECT_FALSE(std::filesystem::exists(registry + "/HKEY_LOCAL_MACHINE.db"));
}

TEST_F(RegistryStoreTest, TheDefaultFolderFollowsXdgConfigHomeThenHome) {
  ScopedEnv noOverride("VANTREL_REGISTRY_DIR", std::nullopt);
  {
    ScopedEnv config("XDG_CONFIG_HOME", folder_ / "config");
    EXPECT_EQ(RegistryFolder(), folder_ / "config/vantrel/registry");
    HKEY key = Create(u"Software\\Vantrel");
    EXPECT_EQ(SetString(key, u"v", u"x"), ERROR_SUCCESS);
    EXPECT_TRUE(std::filesystem::exists(folder_ / "config/vantrel/registry/HKEY_CURRENT_USER.db"));
  }
  ScopedEnv relative("XDG_CONFIG_HOME", "relative/config");
  ScopedEnv home("HOME", folder_ / "home");
  EXPECT_EQ(RegistryFolder(), folder_ / "home/.config/vantrel/registry");
}

TEST_F(RegistryStoreTest, CreateMakesEveryMissingParentAndReportsWhatItDid) {
  HKEY key{};
  uint32_t disposition = 0;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"A\\B\\C", KEY_READ, &key, &disposition), ERROR_SUCCESS);
  opened_.push_back(key);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  EXPECT_EQ(OpenStatus(u"A\\B"), ERROR_SUCCESS);
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"a\\b\\c", KEY_READ, &key, &disposition), ERROR_SUCCESS);
  opened_.push_back(key);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  // Relative to an opened key, as Win32 allows.
  HKEY b = Open(u"A\\B");
  ASSERT_EQ(RegCreateKeyEx(b, u"D", KEY_READ, &key, &disposition), ERROR_SUCCESS);
  opened_.push_back(key);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  EXPECT_EQ(OpenStatus(u"A\\B\\D"), ERROR_SUCCESS);
}

TEST_F(RegistryStoreTest, KeyPathsFollowWindowsRules) {
  struct Case {
    std::u16string path;
    LSTATUS create;
  };
  const Case cases[] = {
      {u"P\\Plain", ERROR_SUCCESS},
      {u"P\\\\Doubled\\\\Separators\\", ERROR_SUCCESS},
      {u"\\Leading", ERROR_BAD_PATHNAME},
      {u"P\\" + std::u16string(255, u'x'), ERROR_SUCCESS},
      // One unit longer would not fit an enumeration's 256-unit buffer and
      // would hide the names listed after it.
      {u"P\\" + std::u16string(256, u'y'), ERROR_INVALID_PARAMETER},
      {u"P\\" + std::u16string(257, u'y'), ERROR_INVALID_PARAMETER},
      {u"P\\.\\..", ERROR_SUCCESS},
  };
  for (const Case& c : cases) {
    HKEY key{};
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, c.path.c_str(), KEY_READ, &key, nullptr), c.create)
        << c.path.size();
    if (c.create == ERROR_SUCCESS) RegCloseKey(key);
  }
  EXPECT_EQ(OpenStatus(u"P\\Doubled\\Separators"), ERROR_SUCCESS);
  EXPECT_EQ(SubkeyNames(Open(u"P")),
            (std::vector<std::u16string>{u"Plain", u"Doubled", std::u16string(255, u'x'), u"."}));
  EXPECT_EQ(OpenStatus(u"P\\.\\.."), ERROR_SUCCESS);
}

TEST_F(RegistryStoreTest, NamesCompareWithoutAsciiCaseAndKeepTheCaseTheyWereCreatedWith) {
  HKEY key = Create(u"Software\\MixedCase");
  EXPECT_EQ(SetString(key, u"Value", u"1"), ERROR_SUCCESS);
  HKEY same = Create(u"SOFTWARE\\mixedcase");
  EXPECT_EQ(SetString(same, u"VALUE", u"2"), ERROR_SUCCESS);
  EXPECT_EQ(GetString(key, u"value"), u"2");
  EXPECT_EQ(SubkeyNames(Open(u"software")), std::vector<std::u16string>{u"MixedCase"});
  EXPECT_EQ(ValueNames(key), std::vector<std::u16string>{u"Value"});
  // Only ASCII folds: these are two different names.
  EXPECT_EQ(SetString(key, u"\u00e9", u"small"), ERROR_SUCCESS);
  EXPECT_EQ(SetString(key, u"\u00c9", u"capital"), ERROR_SUCCESS);
  EXPECT_EQ(GetString(key, u"\u00e9"), u"small");
  EXPECT_EQ(ValueNames(key).size(), 3u);
}

TEST_F(RegistryStoreTest, EnumerationFollowsCreationOrderAndAnOverwriteKeepsItsPlace) {
  HKEY key = Create(u"Order");
  for (const char16_t* name : {u"zeta", u"Alpha", u"mu", u"beta"}) {
    RegCloseKey(Create((u"Order\\" + std::u16string(name)).c_str()));
    opened_.pop_back();
    EXPECT_EQ(SetString(key, name, u"x"), ERROR_SUCCESS);
  }
  EXPECT_EQ(SetString(key, u"ALPHA", u"again"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKey(key, u"mu"), ERROR_SUCCESS);
  RegCloseKey(Create(u"Order\\Mu"));
  opened_.pop_back();
  const std::vector<std::u16string> keys{u"zeta", u"Alpha", u"beta", u"Mu"};
  EXPECT_EQ(SubkeyNames(key), keys);
  EXPECT_EQ(ValueNames(key), (std::vector<std::u16string>{u"zeta", u"Alpha", u"mu", u"beta"}));
}

TEST_F(RegistryStoreTest, ValuesKeepTheirTypeAndExactBytes) {
  HKEY key = Create(u"Types");
  const uint8_t odd[] = {0x61, 0x00, 0x62};
  const uint8_t custom[] = {1, 2, 3, 4, 5};
  struct Case {
    const char16_t* name;
    uint32_t type;
    const uint8_t* data;
    uint32_t size;
  };
  const Case cases[] = {
      {u"odd string", REG_SZ, odd, 3},     {u"expand", REG_EXPAND_SZ, odd, 2},
      {u"custom type", 0x99, custom, 5},   {u"empty binary", REG_BINARY, nullptr, 0},
      {u"multi", REG_MULTI_SZ, custom, 4}, {u"none", REG_NONE, custom, 1},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(RegSetValueEx(key, c.name, c.type, c.data, c.size), ERROR_SUCCESS);
    uint32_t type = 0;
    uint32_t size = 0;
    ASSERT_EQ(RegQueryValueEx(key, c.name, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, c.type);
    ASSERT_EQ(size, c.size);
    std::vector<uint8_t> data(size + 1, 0xEE);
    ASSERT_EQ(RegQueryValueEx(key, c.name, nullptr, data.data(), &size), ERROR_SUCCESS);
    EXPECT_EQ(std::vector<uint8_t>(data.begin(), data.begin() + size),
              std::vector<uint8_t>(c.data, c.data + c.size));
    EXPECT_EQ(data[size], 0xEE) << "nothing written past the value";
  }
}

TEST_F(RegistryStoreTest, QueryAndEnumerationBuffersFollowWin32) {
  HKEY key = Create(u"Buffers");
  ASSERT_EQ(SetString(key, u"Name", u"abcdef"), ERROR_SUCCESS);
  RegCloseKey(Create(u"Buffers\\Subkey"));
  opened_.pop_back();

  uint8_t small[4];
  uint32_t size = sizeof(small);
  uint32_t type = 0;
  EXPECT_EQ(RegQueryValueEx(key, u"Name", &type, small, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 14u);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(RegQueryValueEx(key, u"Name", nullptr, small, nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegQueryValueEx(key, u"Missing", nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);

  char16_t name[7];
  uint32_t length = 6;  // "Subkey" needs 7 with its terminator
  EXPECT_EQ(RegEnumKeyEx(key, 0, name, &length), ERROR_MORE_DATA);
  length = 7;
  EXPECT_EQ(RegEnumKeyEx(key, 0, name, &length), ERROR_SUCCESS);
  EXPECT_EQ(length, 6u);
  EXPECT_EQ(std::u16string(name), u"Subkey");
  EXPECT_EQ(RegEnumKeyEx(key, 1, name, &length), ERROR_NO_MORE_ITEMS);
  EXPECT_EQ(RegEnumKeyEx(key, 0, nullptr, &length), ERROR_INVALID_PARAMETER);

  length = 4;
  EXPECT_EQ(RegEnumValue(key, 0, name, &length, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  length = 7;
  size = sizeof(small);
  EXPECT_EQ(RegEnumValue(key, 0, name, &length, &type, small, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 14u);
  length = 7;
  EXPECT_EQ(RegEnumValue(key, 1, name, &length, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
}

TEST_F(RegistryStoreTest, NameLimitsAndBadArguments) {
  HKEY key = Create(u"Limits");
  const std::u16string longest(kMaxValueNameLength, u'v');
  const std::u16string tooLong(kMaxValueNameLength + 1, u'w');
  EXPECT_EQ(SetString(key, longest.c_str(), u""), ERROR_SUCCESS);
  EXPECT_EQ(SetString(key, tooLong.c_str(), u""), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegSetValueEx(key, u"x", REG_BINARY, nullptr, 4), ERROR_NOACCESS);
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Limits", KEY_READ, nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegQueryValueEx(HKEY{12345}, u"x", nullptr, nullptr, nullptr), ERROR_INVALID_HANDLE);
  HKEY closed = Open(u"Limits");
  opened_.pop_back();
  EXPECT_EQ(RegCloseKey(closed), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(closed), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
}

TEST_F(RegistryStoreTest, HandleAccessIsChecked) {
  HKEY full = Create(u"Access");
  ASSERT_EQ(SetString(full, u"v", u"x"), ERROR_SUCCESS);
  HKEY reader = Open(u"Access", KEY_READ);
  HKEY writer = Open(u"Access", KEY_WRITE);
  uint32_t size = 0;
  char16_t name[8];
  uint32_t length = 8;
  EXPECT_EQ(SetString(reader, u"v", u"y"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteValue(reader, u"v"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteTree(reader, nullptr), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegCopyTree(full, nullptr, reader), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegQueryValueEx(writer, u"v", nullptr, nullptr, &size), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegEnumKeyEx(writer, 0, name, &length), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegEnumValue(writer, 0, name, &length, nullptr, nullptr, nullptr), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegQueryValueEx(reader, u"v", nullptr, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(SetString(writer, u"v", u"z"), ERROR_SUCCESS);
  EXPECT_EQ(GetString(full, u"v"), u"z");
}

TEST_F(RegistryStoreTest, DeletingKeys) {
  HKEY parent = Create(u"Del\\Parent");
  RegCloseKey(Create(u"Del\\Parent\\Child"));
  opened_.pop_back();
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, u"Del\\Parent"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, u"Del\\Missing"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, u""), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteTree(HKEY_CURRENT_USER, u"Del\\Missing"), ERROR_FILE_NOT_FOUND);
  ASSERT_EQ(SetString(parent, u"v", u"x"), ERROR_SUCCESS);

  // With no subkey, the tree delete empties the key but keeps it.
  EXPECT_EQ(RegDeleteTree(parent, nullptr), ERROR_SUCCESS);
  EXPECT_TRUE(SubkeyNames(parent).empty());
  EXPECT_TRUE(ValueNames(parent).empty());
  EXPECT_EQ(OpenStatus(u"Del\\Parent"), ERROR_SUCCESS);

  // A handle outlives its key, as on Windows, but can no longer be used.
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, u"Del\\Parent"), ERROR_SUCCESS);
  uint32_t size = 0;
  HKEY child{};
  EXPECT_EQ(SetString(parent, u"v", u"x"), ERROR_KEY_DELETED);
  EXPECT_EQ(RegQueryValueEx(parent, u"v", nullptr, nullptr, &size), ERROR_KEY_DELETED);
  EXPECT_EQ(RegCreateKeyEx(parent, u"Child", KEY_READ, &child, nullptr), ERROR_KEY_DELETED);
  RegCloseKey(Create(u"Del\\Parent"));
  opened_.pop_back();
  EXPECT_EQ(RegDeleteValue(parent, u"v"), ERROR_KEY_DELETED) << "a new key of the same name is another key";

  RegCloseKey(Create(u"Del\\Tree\\A\\B\\C"));
  opened_.pop_back();
  EXPECT_EQ(RegDeleteTree(HKEY_CURRENT_USER, u"del\\tree"), ERROR_SUCCESS);
  EXPECT_EQ(OpenStatus(u"Del\\Tree"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(SubkeyNames(Open(u"Del")), std::vector<std::u16string>{u"Parent"});
}

TEST_F(RegistryStoreTest, CopyTreeReadsTheSourceOnceEvenIntoItsOwnSubtree) {
  HKEY source = Create(u"Copy\\Src");
  ASSERT_EQ(SetString(source, u"v", u"top"), ERROR_SUCCESS);
  HKEY inside = Create(u"Copy\\Src\\Inside");
  ASSERT_EQ(SetString(inside, u"w", u"deep"), ERROR_SUCCESS);
  EXPECT_EQ(RegCopyTree(source, nullptr, inside), ERROR_SUCCESS);
  EXPECT_EQ(GetString(Open(u"Copy\\Src\\Inside"), u"v"), u"top");
  EXPECT_EQ(OpenStatus(u"Copy\\Src\\Inside\\Inside"), ERROR_SUCCESS);
  EXPECT_EQ(OpenStatus(u"Copy\\Src\\Inside\\Inside\\Inside"), ERROR_FILE_NOT_FOUND);

  // A subkey of the source, and across hives.
  HKEY machine = Create(u"Software\\Copied", KEY_ALL_ACCESS, HKEY_LOCAL_MACHINE);
  EXPECT_EQ(RegCopyTree(HKEY_CURRENT_USER, u"Copy\\Src", machine), ERROR_SUCCESS);
  EXPECT_EQ(GetString(machine, u"v"), u"top");
  EXPECT_EQ(GetString(Open(u"Software\\Copied\\Inside\\Inside", KEY_READ, HKEY_LOCAL_MACHINE), u"w"),
            u"deep");
  EXPECT_EQ(RegCopyTree(HKEY_CURRENT_USER, u"Copy\\Missing", machine), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(OpenStatus(u"Copy", HKEY_LOCAL_MACHINE), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryStoreTest, WritesAreDurableAfterAFlushAndSeenThroughANewFolder) {
  HKEY key = Create(u"Durable");
  ASSERT_EQ(SetString(key, u"v", u"kept"), ERROR_SUCCESS);
  EXPECT_EQ(RegFlushKey(key), ERROR_SUCCESS);
  const std::string registry = folder_ / "a/b/registry";
  EXPECT_EQ(std::filesystem::file_size(registry + "/HKEY_CURRENT_USER.db-wal"), 0u);
  // Another folder is another registry; coming back finds the value again.
  {
    ScopedEnv elsewhere("VANTREL_REGISTRY_DIR", folder_ / "elsewhere");
    EXPECT_EQ(OpenStatus(u"Durable"), ERROR_FILE_NOT_FOUND);
  }
  EXPECT_EQ(GetString(Open(u"Durable"), u"v"), u"kept");
}

TEST_F(RegistryStoreTest, AnEmptyHiveFileReadsAsAnEmptyHiveAndIsLaidOutByTheFirstWrite) {
  const std::string registry = folder_ / "a/b/registry";
  std::filesystem::create_directories(registry);
  std::ofstream(registry + "/HKEY_CURRENT_USER.db").flush();
  EXPECT_EQ(OpenStatus(u"Software"), ERROR_FILE_NOT_FOUND);
  HKEY key = Create(u"Software");
  EXPECT_EQ(SetString(key, u"v", u"x"), ERROR_SUCCESS);
  EXPECT_EQ(GetString(Open(u"software"), u"v"), u"x");
  EXPECT_GT(std::filesystem::file_size(registry + "/HKEY_CURRENT_USER.db"), 0u);
}

}  // namespace
}  // namespace platform::registry_store
