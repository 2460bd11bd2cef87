// The window module's one entry. `verilune --gui` loads the module that draws
// the window only then, so the command line maps no windowing library; the
// program hands the request over in C form and takes back the exit status.
// Nothing else crosses: no C++ object, no exception.
#ifndef HOST_GUI_WINDOW_MODULE_H_
#define HOST_GUI_WINDOW_MODULE_H_

#include <stdint.h>

#include <optional>
#include <string>

#include "host/gui/window_entry.h"

extern "C" {

// Grows only at its end: `size` says how much of it the program filled, so a
// module never reads past what an older program gave.
struct VeriluneWindowRequest {
  uint32_t size;
  int32_t source;     // a host::RunSource
  int32_t recursive;  // -1 not given, 0 off, 1 on
  const char* path;   // UTF-8, as every text here
  const char* pluginsFolder;
  const char* programFolder;
};

// Runs the window until the person quits; answers the exit status.
typedef int (*VeriluneWindowMainFunction)(const VeriluneWindowRequest* request);

}  // extern "C"

namespace host::gui {

inline constexpr char kWindowModuleEntry[] = "VeriluneWindowMain";

// A request in C form, its texts held for as long as it lives.
class ModuleRequest {
 public:
  explicit ModuleRequest(const WindowRequest& request);
  ModuleRequest(const ModuleRequest&) = delete;
  ModuleRequest& operator=(const ModuleRequest&) = delete;

  const VeriluneWindowRequest* get() const { return &request_; }

 private:
  std::string path_;
  std::string pluginsFolder_;
  std::string programFolder_;
  VeriluneWindowRequest request_{};
};

// The request the module runs; none when it is shorter than this module
// reads, or names no source it knows.
std::optional<WindowRequest> FromModuleRequest(const VeriluneWindowRequest* request);

}  // namespace host::gui

#endif  // HOST_GUI_WINDOW_MODULE_H_
