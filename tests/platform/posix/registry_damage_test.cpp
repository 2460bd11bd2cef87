#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/posix/registry_store.h"
#include "tests/platform/posix/scoped_env.h"

namespace platform::registry_store {
namespace {

using testing_support::ScopedEnv;
using testing_support::TempFolder;

std::string ReadFile(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  std::string bytes(error ? 0 : size, '\0');
  std::ifstream(path, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A real hive with enough keys and values to fill several pages, flushed so
// the database file alone holds it.
std::string HealthyHive(const TempFolder& folder) {
  ScopedEnv env("VANTREL_REGISTRY_DIR", folder / "healthy");
  for (int i = 0; i < 200; ++i) {
    HKEY key{};
    const std::u16string path = u"Software\\Vantrel\\Key" +
                                std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                                std::u16string(static_cast<size_t>(i % 7 + 1), u'x');
    if (RegCreateKeyEx(HKEY_CURRENT_USER, path.c_str(), KEY_ALL_ACCESS, &key, nullptr) != ERROR_SUCCESS)
      return {};
    const std::u16string text(64, u'v');
    RegSetValueEx(key, (u"Value" + std::u16string(static_cast<size_t>(i % 13), u'n')).c_str(), REG_SZ,
                  reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size() * 2));
    RegFlushKey(key);
    RegCloseKey(key);
  }
  return ReadFile(folder / "healthy/HKEY_CURRENT_USER.db");
}

std::string Patched(std::string bytes, size_t offset, std::string_view with) {
  bytes.replace(offset, with.size(), with);
  return bytes;
}

TEST(RegistryDamageTest, ADamagedHiveFailsEveryCallAndIsLeftAsItWas) {
  TempFolder folder;
  const std::string healthy = HealthyHive(folder);
  ASSERT_GT(healthy.size(), 8192u);
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"text, not a database", std::string(5000, 't')},
      {"damaged header", Patched(healthy, 0, "SQLite format 9")},
      {"pages overwritten", healthy.substr(0, 4096) + std::string(healthy.size() - 4096, '\xA5')},
      {"another program's database", Patched(healthy, 68, std::string("\x12\x34\x56\x78", 4))},
      {"newer layout", Patched(healthy, 60, std::string("\x00\x00\x00\x09", 4))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string registry = folder / c.what;
    std::filesystem::create_directories(registry);
    const std::string file = registry + "/HKEY_CURRENT_USER.db";
    WriteFile(file, c.bytes);
    ScopedEnv env("VANTREL_REGISTRY_DIR", registry);

    HKEY key{};
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Vantrel", KEY_READ, &key), ERROR_BADDB);
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"Software\\New", KEY_ALL_ACCESS, &key, nullptr),
              ERROR_BADDB);
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, u"Software\\Vantrel\\KeyAx"), ERROR_BADDB);
    EXPECT_EQ(RegDeleteTree(HKEY_CURRENT_USER, u"Software"), ERROR_BADDB);
    const uint32_t number = 1;
    uint32_t size = 0;
    char16_t name[64];
    uint32_t length = 64;
    EXPECT_EQ(RegSetValueEx(HKEY_CURRENT_USER, u"v", REG_DWORD, reinterpret_cast<const uint8_t*>(&number), 4),
              ERROR_BADDB);
    EXPECT_EQ(RegQueryValueEx(HKEY_CURRENT_USER, u"v", nullptr, nullptr, &size), ERROR_BADDB);
    EXPECT_EQ(RegEnumKeyEx(HKEY_CURRENT_USER, 0, name, &length), ERROR_BADDB);
    EXPECT_EQ(RegEnumValue(HKEY_CURRENT_USER, 0, name, &length, nullptr, nullptr, nullptr), ERROR_BADDB);
    EXPECT_EQ(RegCopyTree(HKEY_CURRENT_USER, u"Software", HKEY_LOCAL_MACHINE), ERROR_BADDB);

    EXPECT_EQ(ReadFile(file), c.bytes) << "the damaged file is never rewritten";
  }
}

}  // namespace
}  // namespace platform::registry_store
