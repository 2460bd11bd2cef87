// Whether Qt will find a display, asked before Qt is started: without one
// it would abort the process.
#ifndef HOST_GUI_QT_DISPLAY_PROBE_H_
#define HOST_GUI_QT_DISPLAY_PROBE_H_

#include <string>

namespace host::gui {

// Empty when a display can be reached; else why not.
std::string DisplayProblem();

}  // namespace host::gui

#endif  // HOST_GUI_QT_DISPLAY_PROBE_H_
