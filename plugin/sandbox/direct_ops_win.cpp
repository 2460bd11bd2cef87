#include <windows.h>

// The operation keeps its own name; the Win32 macro would rename it.
#undef CopyFile

#include "plugin/sandbox/direct_ops.h"

namespace sandboxbroker::direct {
namespace {

const wchar_t* W(const std::u16string& text) {
  return reinterpret_cast<const wchar_t*>(text.c_str());
}

}  // namespace

bool CopyFile(const std::u16string& existing, const std::u16string& target) {
  if (!CopyFileW(W(existing), W(target), FALSE)) return false;
  SetFileAttributesW(W(target), FILE_ATTRIBUTE_NORMAL);
  return true;
}

}  // namespace sandboxbroker::direct
