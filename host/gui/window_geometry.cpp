#include "host/gui/window_geometry.h"

#include <algorithm>

#include "platform/registry.h"

namespace host::gui {
namespace {

namespace registry = platform::registry;

constexpr std::u16string_view kX = u"X";
constexpr std::u16string_view kY = u"Y";
constexpr std::u16string_view kWidth = u"Width";
constexpr std::u16string_view kHeight = u"Height";
constexpr std::u16string_view kMaximized = u"Maximized";

// Far beyond any desktop: a stored size past it is damage, not a window.
constexpr int32_t kLargest = 1 << 16;

bool Read(std::u16string_view name, int32_t& value) {
  uint32_t stored = 0;
  if (!registry::ReadDword(registry::kCurrentUser, kHostWindowKey, name, stored,
                           registry::StoredSize::kExact))
    return false;
  value = static_cast<int32_t>(stored);
  return true;
}

bool Write(std::u16string_view name, int32_t value) {
  return registry::WriteDword(registry::kCurrentUser, kHostWindowKey, name, static_cast<uint32_t>(value));
}

// `start` and `length` along one axis of `screen`, moved and shrunk as little
// as needed to lie within it.
void FitAxis(int32_t& start, int32_t& length, int32_t screenStart, int32_t screenLength, int32_t minimum) {
  length = std::min(length, screenLength);
  length = std::max(length, std::min(minimum, screenLength));
  start = std::clamp(start, screenStart, screenStart + screenLength - length);
}

}  // namespace

std::optional<WindowGeometry> LoadWindowGeometry() {
  WindowGeometry geometry;
  int32_t maximized = 0;
  if (!Read(kX, geometry.frame.x) || !Read(kY, geometry.frame.y) || !Read(kWidth, geometry.frame.width) ||
      !Read(kHeight, geometry.frame.height)) {
    return std::nullopt;
  }
  const WindowRect& f = geometry.frame;
  if (f.width <= 0 || f.height <= 0 || f.width > kLargest || f.height > kLargest || f.x < -kLargest ||
      f.x > kLargest || f.y < -kLargest || f.y > kLargest) {
    return std::nullopt;
  }
  geometry.maximized = Read(kMaximized, maximized) && maximized != 0;
  return geometry;
}

bool SaveWindowGeometry(const WindowGeometry& geometry) {
  return Write(kX, geometry.frame.x) && Write(kY, geometry.frame.y) && Write(kWidth, geometry.frame.width) &&
         Write(kHeight, geometry.frame.height) && Write(kMaximized, geometry.maximized ? 1 : 0);
}

WindowGeometry FitToScreen(const WindowGeometry& geometry, const WindowRect& screen) {
  WindowGeometry fitted = geometry;
  if (screen.width <= 0 || screen.height <= 0) return fitted;
  FitAxis(fitted.frame.x, fitted.frame.width, screen.x, screen.width, kWindowMinWidth);
  FitAxis(fitted.frame.y, fitted.frame.height, screen.y, screen.height, kWindowMinHeight);
  return fitted;
}

WindowRect CentreOver(const WindowRect& owner, int32_t width, int32_t height, const WindowRect& screen) {
  WindowRect placed{owner.x + (owner.width - width) / 2, owner.y + (owner.height - height) / 2, width,
                    height};
  if (screen.width <= 0 || screen.height <= 0) return placed;
  // A dialog larger than the screen keeps its size; its top left stays on it.
  placed.x = std::max(screen.x, std::min(placed.x, screen.x + screen.width - width));
  placed.y = std::max(screen.y, std::min(placed.y, screen.y + screen.height - height));
  return placed;
}

}  // namespace host::gui
