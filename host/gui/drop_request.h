// What dropping files on the host window asks for: the dialog opened with a
// dropped PDF or folder preselected, as `verilune --gui PATH` does.
#ifndef HOST_GUI_DROP_REQUEST_H_
#define HOST_GUI_DROP_REQUEST_H_

#include <optional>
#include <string>
#include <vector>

#include "host/app/run_request.h"

namespace host::gui {

// The first of `paths` (UTF-8) that is a folder or a PDF file (by its name,
// case ignored) as a run request: a folder selects Folder, a file File. None
// with `refusal` (for the person) when none of them is.
std::optional<RunRequest> DropRequest(const std::vector<std::string>& paths, std::string* refusal);

}  // namespace host::gui

#endif  // HOST_GUI_DROP_REQUEST_H_
