// Where the host window stands, remembered between runs under the host's own
// key in the settings store (never the plug-in's), and where the windows it
// opens go: dialogs centred over it, pickers at a usable size.
#ifndef HOST_GUI_WINDOW_GEOMETRY_H_
#define HOST_GUI_WINDOW_GEOMETRY_H_

#include <cstdint>
#include <optional>
#include <string_view>

namespace host::gui {

// In the windowing system's logical pixels.
struct WindowRect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
};

struct WindowGeometry {
  WindowRect frame;  // the window's normal (not maximised) place
  bool maximized = false;
};

// The host's key, below HKEY_CURRENT_USER.
inline constexpr std::u16string_view kHostWindowKey = u"Software\\Verilune\\Host\\Window";

// The smallest a picker opens at, and a host window remembered.
inline constexpr int32_t kPickerMinWidth = 800;
inline constexpr int32_t kPickerMinHeight = 500;
inline constexpr int32_t kWindowMinWidth = 320;
inline constexpr int32_t kWindowMinHeight = 200;

// The remembered place; none when nothing usable is stored.
std::optional<WindowGeometry> LoadWindowGeometry();
// False when the store refused it.
bool SaveWindowGeometry(const WindowGeometry& geometry);

// `geometry` moved and shrunk as little as needed to lie within `screen`
// (the desktop's work area), at least the window's smallest size.
WindowGeometry FitToScreen(const WindowGeometry& geometry, const WindowRect& screen);

// Where a window of `width` x `height` goes so it stands centred over
// `owner`, kept within `screen`.
WindowRect CentreOver(const WindowRect& owner, int32_t width, int32_t height, const WindowRect& screen);

}  // namespace host::gui

#endif  // HOST_GUI_WINDOW_GEOMETRY_H_
