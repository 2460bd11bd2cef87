// A picker's filter in the class library's form, "description|patterns|...||"
// with patterns separated by ';', as the pairs a file dialog offers.
#ifndef HOST_GUI_PICKER_FILTER_H_
#define HOST_GUI_PICKER_FILTER_H_

#include <string>
#include <vector>

namespace host::gui {

struct FileFilter {
  std::string description;
  std::vector<std::string> patterns;  // "*.pdf", "*.*"
};

// Pairs in order; a pair without a description or without a pattern is left
// out, as is a last unpaired segment. Null gives none.
std::vector<FileFilter> ParseFilter(const char* filter);

// The pair as one label naming its patterns: "PDF Files (*.pdf)" stays as it
// is, "Reports" with *.csv becomes "Reports (*.csv)".
std::string FilterLabel(const FileFilter& filter);

}  // namespace host::gui

#endif  // HOST_GUI_PICKER_FILTER_H_
