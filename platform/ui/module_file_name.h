// The file name of the module that holds the UI library's code.
#ifndef PLATFORM_UI_MODULE_FILE_NAME_H_
#define PLATFORM_UI_MODULE_FILE_NAME_H_

#include <string>

namespace ui {

// The full path of this module's file in 8-bit text; empty when unknown.
std::string ModuleFilePath();

}  // namespace ui

#endif  // PLATFORM_UI_MODULE_FILE_NAME_H_
