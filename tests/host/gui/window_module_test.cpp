// The request `verilune --gui` hands the window's module in C form: what the
// module reads back is what the program was asked, and a request it cannot
// read in full is refused rather than guessed at.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "host/gui/window_module.h"

namespace host::gui {
namespace {

WindowRequest Asked(RunSource source, std::string path, std::optional<bool> recursive) {
  WindowRequest request;
  request.options.gui = true;
  request.options.source = source;
  request.options.path = std::move(path);
  request.options.recursive = recursive;
  request.pluginsFolder = std::filesystem::path(u8"/opt/plug ins/ü");
  request.programFolder = "/usr/bin";
  return request;
}

TEST(WindowModuleTest, TheModuleReadsWhatTheProgramWasAsked) {
  const WindowRequest cases[] = {
      Asked(RunSource::kRemembered, "", std::nullopt),
      Asked(RunSource::kFile, "/home/a/report ü.pdf", std::nullopt),
      Asked(RunSource::kFolder, "/home/a/docs", true),
      Asked(RunSource::kFolder, "/home/a/docs", false),
      Asked(RunSource::kActive, "/home/a/open.pdf", std::nullopt),
  };
  for (const WindowRequest& asked : cases) {
    const ModuleRequest inModuleForm(asked);
    const std::optional<WindowRequest> read = FromModuleRequest(inModuleForm.get());
    ASSERT_TRUE(read.has_value()) << asked.options.path;
    EXPECT_EQ(read->options.source, asked.options.source);
    EXPECT_EQ(read->options.path, asked.options.path);
    EXPECT_EQ(read->options.recursive, asked.options.recursive);
    EXPECT_TRUE(read->options.gui);
    EXPECT_EQ(read->pluginsFolder, asked.pluginsFolder);
    EXPECT_EQ(read->programFolder, asked.programFolder);
    // The window's preselection reads its source from here.
    EXPECT_EQ(read->options.sources.size(), asked.options.source == RunSource::kRemembered ? 0u : 1u);
  }
}

TEST(WindowModuleTest, ARequestTheModuleCannotReadInFullIsRefused) {
  const ModuleRequest good(Asked(RunSource::kFile, "/a.pdf", std::nullopt));
  EXPECT_FALSE(FromModuleRequest(nullptr).has_value());

  VeriluneWindowRequest shorter = *good.get();
  shorter.size = sizeof(VeriluneWindowRequest) - 1;  // from an older program
  EXPECT_FALSE(FromModuleRequest(&shorter).has_value());

  for (int32_t unknown : {-1, 4, 1000}) {
    VeriluneWindowRequest strange = *good.get();
    strange.source = unknown;
    EXPECT_FALSE(FromModuleRequest(&strange).has_value()) << unknown;
  }
  VeriluneWindowRequest noPath = *good.get();
  noPath.path = nullptr;
  EXPECT_FALSE(FromModuleRequest(&noPath).has_value());
}

}  // namespace
}  // namespace host::gui
