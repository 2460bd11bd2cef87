#include "host/gui/drop_request.h"

#include <filesystem>
#include <system_error>

#include "host/app/utf8_path.h"
#include "platform/folder_order.h"

namespace host::gui {

std::optional<RunRequest> DropRequest(const std::vector<std::string>& paths, std::string* refusal) {
  for (const std::string& dropped : paths) {
    std::error_code ec;
    const std::filesystem::path path = PathFromUtf8(dropped);
    RunRequest request;
    request.gui = true;
    request.path = dropped;
    if (std::filesystem::is_directory(path, ec)) {
      request.source = RunSource::kFolder;
      return request;
    }
    if (platform::HasPdfExtension(path) && std::filesystem::is_regular_file(path, ec)) {
      request.source = RunSource::kFile;
      return request;
    }
  }
  *refusal = paths.size() == 1
                 ? "Only a PDF file or a folder can be checked: '" + paths.front() + "' is neither."
                 : "Only PDF files and folders can be checked: none of the dropped items is one.";
  if (paths.empty()) *refusal = "Nothing was dropped to check.";
  return std::nullopt;
}

}  // namespace host::gui
