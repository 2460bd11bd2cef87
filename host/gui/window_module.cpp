#include "host/gui/window_module.h"

#include "host/app/utf8_path.h"

namespace host::gui {

ModuleRequest::ModuleRequest(const WindowRequest& request)
    : path_(request.options.path),
      pluginsFolder_(Utf8FromPath(request.pluginsFolder)),
      programFolder_(Utf8FromPath(request.programFolder)) {
  request_.size = sizeof(request_);
  request_.source = static_cast<int32_t>(request.options.source);
  request_.recursive = request.options.recursive ? (*request.options.recursive ? 1 : 0) : -1;
  request_.path = path_.c_str();
  request_.pluginsFolder = pluginsFolder_.c_str();
  request_.programFolder = programFolder_.c_str();
}

std::optional<WindowRequest> FromModuleRequest(const VeriluneWindowRequest* request) {
  if (request == nullptr || request->size < sizeof(VeriluneWindowRequest)) return std::nullopt;
  if (request->source < static_cast<int32_t>(RunSource::kRemembered) ||
      request->source > static_cast<int32_t>(RunSource::kActive))
    return std::nullopt;
  if (request->path == nullptr || request->pluginsFolder == nullptr || request->programFolder == nullptr)
    return std::nullopt;
  WindowRequest window;
  window.options.gui = true;
  window.options.source = static_cast<RunSource>(request->source);
  window.options.path = request->path;
  if (request->recursive >= 0) window.options.recursive = request->recursive != 0;
  if (window.options.source != RunSource::kRemembered)
    window.options.sources.push_back({window.options.source, window.options.path});
  window.pluginsFolder = PathFromUtf8(request->pluginsFolder);
  window.programFolder = PathFromUtf8(request->programFolder);
  return window;
}

}  // namespace host::gui
