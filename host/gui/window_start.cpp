#include "host/gui/window_start.h"

#include <cstdio>
#include <string>
#include <vector>

#include "host/app/exit_status.h"
#include "host/app/install_layout.h"
#include "host/app/plugin_start.h"

namespace host::gui {

const char* ProductVersion() {
  return VERILUNE_VERSION;
}

WindowStart::WindowStart(const WindowRequest& request)
    : request_(request),
      app_({request.pluginsFolder, false, BrokerFolder(request.programFolder)}),
      model_(app_) {}

std::optional<int> WindowStart::StartPlugins() {
  std::vector<std::string> problems;
  if (std::string error; !host::StartPlugins(app_, &problems, &error)) {
    std::fprintf(stderr, "verilune: %s\n", error.c_str());
    return kExitUsage;
  }
  return std::nullopt;
}

std::optional<int> WindowStart::OpenActiveDocument() {
  if (!opensDocument()) return std::nullopt;
  std::string error;
  if (!model_.Open(request_.options.path, &error)) {
    std::fprintf(stderr, "verilune: %s\n", error.c_str());
    return kExitFailure;
  }
  return std::nullopt;
}

bool WindowStart::opensDocument() const {
  return request_.options.source == RunSource::kActive;
}

}  // namespace host::gui
