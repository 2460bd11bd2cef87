// The product's #include lines keep the layer table: arrows point down only.
#include "tests/layers/include_layers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/scoped_temp_folder.h"

namespace includelayers {
namespace {

namespace fs = std::filesystem;

std::string Describe(const std::vector<Violation>& violations) {
  std::string text;
  for (const Violation& v : violations) text += v.where + ": " + v.what + "\n";
  return text;
}

TEST(IncludeLayersTest, TheProductKeepsTheLayerTable) {
  const std::vector<Violation> violations = CheckTree(VERILUNE_SOURCE_DIR);
  EXPECT_TRUE(violations.empty()) << Describe(violations);
}

class IncludeLayersTreeTest : public ::testing::Test {
 protected:
  void Write(const std::string& name, const std::string& text) {
    const fs::path path = temp_.path() / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  std::vector<Violation> Check() { return CheckTree(temp_.path()); }

  testing_support::ScopedTempFolder temp_;
};

TEST_F(IncludeLayersTreeTest, AllowsEachLayerWhatLiesBelowIt) {
  Write("platform/a.h", "#include <string>\n#include \"platform/b.h\"\n");
  Write("ipc/a.h", "#include \"platform/a.h\"\n");
  Write("broker/a.cpp", "#include \"ipc/a.h\"\n#include \"platform/posix/c.h\"\n");
  Write("plugin/shell/a.cpp", "#include \"plugin/checker/a.h\"\n#include \"ipc/a.h\"\n");
  Write("host/a.cpp", "  #  include \"host/cli/a.h\"\n#include \"ipc/a.h\"\n#include \"platform/a.h\"\n");
  Write("contract/a.h", "#include <string_view>\n#include \"contract/b.h\"\n");
  Write("plugin/shell/b.cpp", "#include \"contract/a.h\"\n");
  Write("host/cli/b.cpp", "#include \"contract/a.h\"\n");
  const std::vector<Violation> violations = Check();
  EXPECT_TRUE(violations.empty()) << Describe(violations);
}

TEST_F(IncludeLayersTreeTest, FindsEachForbiddenInclude) {
  struct Case {
    const char* file;
    const char* include;
  };
  for (const Case& c :
       {Case{"plugin/shell/a.cpp", "host/plugin_host.h"}, Case{"plugin/sandbox/a.cpp", "broker/allowlist.h"},
        Case{"broker/a.cpp", "plugin/sandbox/b.h"}, Case{"ipc/a.h", "broker/b.h"},
        Case{"ipc/a.cpp", "plugin/b.h"}, Case{"platform/ui/a.h", "ipc/codec.h"},
        Case{"platform/a.cpp", "host/b.h"}, Case{"host/a.cpp", "broker/b.h"},
        Case{"host/cli/a.cpp", "plugin/shell/b.h"}, Case{"plugin/a.cpp", "tests/b.h"},
        Case{"host/a.cpp", "b.h"}, Case{"broker/a.cpp", "contract/b.h"}, Case{"ipc/a.cpp", "contract/b.h"},
        Case{"platform/a.cpp", "contract/b.h"}, Case{"contract/a.h", "platform/b.h"},
        Case{"contract/a.h", "plugin/checker/b.h"}, Case{"contract/a.h", "host/b.h"}}) {
    testing_support::ScopedTempFolder tree;
    const fs::path path = tree.path() / c.file;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << "// x\n#include \"" << c.include << "\"\n";
    const std::vector<Violation> violations = CheckTree(tree.path());
    ASSERT_EQ(violations.size(), 1u) << c.file << " " << c.include << "\n" << Describe(violations);
    EXPECT_EQ(violations[0].where, std::string(c.file) + ":2");
  }
}

TEST_F(IncludeLayersTreeTest, FindsAFolderCycleInsideALayer) {
  Write("plugin/shell/a.cpp", "#include \"plugin/resources/b.h\"\n");
  Write("plugin/resources/b.cpp", "#include \"plugin/checker/c.h\"\n");
  Write("plugin/checker/c.cpp", "#include \"plugin/shell/a.h\"\n");
  const std::vector<Violation> violations = Check();
  ASSERT_EQ(violations.size(), 1u) << Describe(violations);
  EXPECT_EQ(violations[0].where, "plugin/checker -> plugin/shell -> plugin/resources -> plugin/checker");
}

}  // namespace
}  // namespace includelayers
