#include "host/gui/qt/display_probe.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <string_view>

namespace host::gui {
namespace {

std::string_view Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

std::string DisplayProblem() {
  const std::string_view platform = Variable("QT_QPA_PLATFORM");
  // A platform chosen by hand, or a Wayland session, is Qt's to find.
  if (!platform.empty() && platform.substr(0, 3) != "xcb") return {};
  if (platform.empty() && !Variable("WAYLAND_DISPLAY").empty()) return {};
  const std::string display(Variable("DISPLAY"));
  if (display.empty()) return "no display: DISPLAY is not set";
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool failed = xcb_connection_has_error(connection) != 0;
  xcb_disconnect(connection);
  if (failed) return "cannot connect to the display '" + display + "'";
  return {};
}

}  // namespace host::gui
