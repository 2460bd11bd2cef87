// A private registry key for one test: on POSIX a whole private store, on
// Windows a unique key under HKCU\Software\Vantrel that is deleted afterwards.
#ifndef TESTS_PLUGIN_SANDBOX_REGISTRY_FIXTURE_H_
#define TESTS_PLUGIN_SANDBOX_REGISTRY_FIXTURE_H_

#include <cstdint>
#include <filesystem>
#include <string>

namespace testing_support {

class ScopedTestRegistry {
 public:
  ScopedTestRegistry();
  ~ScopedTestRegistry();
  ScopedTestRegistry(const ScopedTestRegistry&) = delete;
  ScopedTestRegistry& operator=(const ScopedTestRegistry&) = delete;

  // The test's key, relative to the current user's hive.
  const std::u16string& key() const { return key_; }

  // Stores `text` under `name` of key() with the given type, bypassing the
  // code under test; optionally without the terminating U+0000.
  void SetRaw(const std::u16string& name, uint32_t type, const std::u16string& text,
              bool withTerminator = true);

 private:
  std::u16string key_;
  std::filesystem::path folder_;
};

}  // namespace testing_support

#endif  // TESTS_PLUGIN_SANDBOX_REGISTRY_FIXTURE_H_
