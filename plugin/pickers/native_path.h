// What the picks answer: the host path object as this system's file name.
#ifndef PLUGIN_PICKERS_NATIVE_PATH_H_
#define PLUGIN_PICKERS_NATIVE_PATH_H_

#include <string>

#include "platform/hostapi/hft.h"

namespace sandboxpick {

// Empty on any failure.
std::string PathToNativeString(ASFileSys fileSys, ASPathName path);

}  // namespace sandboxpick

#endif  // PLUGIN_PICKERS_NATIVE_PATH_H_
