#include <stdlib.h>
#include <unistd.h>

#include "platform/posix/registry.h"
#include "tests/plugin/sandbox/registry_fixture.h"

namespace testing_support {

namespace reg = platform::registry;

ScopedTestRegistry::ScopedTestRegistry() : key_(u"Software\\Vantrel\\VeriluneTest") {
  std::string pattern = (std::filesystem::temp_directory_path() / "verilune-registry-XXXXXX").string();
  if (mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
  setenv("VANTREL_REGISTRY_DIR", folder_.c_str(), 1);
}

ScopedTestRegistry::~ScopedTestRegistry() {
  unsetenv("VANTREL_REGISTRY_DIR");
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

void ScopedTestRegistry::SetRaw(const std::u16string& name, uint32_t type, const std::u16string& text,
                                bool withTerminator) {
  reg::HKEY key{};
  if (reg::RegCreateKeyEx(reg::HKEY_CURRENT_USER, key_.c_str(), reg::KEY_WRITE, &key, nullptr) !=
      reg::ERROR_SUCCESS) {
    return;
  }
  const auto bytes = static_cast<uint32_t>((text.size() + (withTerminator ? 1 : 0)) * sizeof(char16_t));
  reg::RegSetValueEx(key, name.c_str(), type, reinterpret_cast<const uint8_t*>(text.c_str()), bytes);
  reg::RegCloseKey(key);
}

}  // namespace testing_support
