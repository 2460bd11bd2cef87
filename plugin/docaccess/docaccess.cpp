#include "plugin/docaccess/docaccess.h"

#include <cstdio>

#include "platform/hostapi/host_calls.h"
#include "platform/temp_files.h"
#include "plugin/sandbox/brokered_ops.h"
#include "plugin/sandbox/sandbox_env.h"

namespace docaccess {
namespace {

// Numbers the temporary copies of this process; never reset.
int32_t gCopyCounter = 0;

}  // namespace

PDDoc OpenByPath(const std::string& path) {
  PDDoc doc = nullptr;
  ASPathName pathName = nullptr;
  DURING
  pathName = ASFileSysCreatePathName(nullptr, ASAtomFromString("Cstring"), path.c_str(), nullptr);
  if (pathName != nullptr) doc = PDDocOpen(pathName, nullptr, nullptr, 1);
  HANDLER
  // No authorisation procedure is given, so a password-protected document
  // lands here too: it fails like a missing or damaged one.
  END_HANDLER
  if (pathName != nullptr) {
    DURING
    ASFileSysReleasePath(nullptr, pathName);
    HANDLER
    END_HANDLER
  }
  return doc;
}

bool MakeTempCopy(const std::string& source, std::string& tempCopyPath) {
  const std::string folder = platform::TempFolder();
  if (folder.empty()) return false;
  const long number = ++gCopyCounter;
  // Room for any folder the system reports (a path limit) plus the name.
  char name[4096 + 64];
  const int length = std::snprintf(name, sizeof(name), "%sVantrelVerilune-%lu-%ld.pdf", folder.c_str(),
                                   platform::ProcessId(), number);
  if (length <= 0 || static_cast<size_t>(length) >= sizeof(name)) return false;
  if (!sandboxbroker::CopyFile(source, name)) return false;
  tempCopyPath.assign(name, static_cast<size_t>(length));
  return true;
}

PDDoc Open(const std::string& path, std::string& tempCopyPath) {
  if (PDDoc doc = OpenByPath(path)) return doc;
  // Outside the sandbox a failed open is final.
  if (!sandboxenv::IsLowIntegrity()) return nullptr;
  if (!MakeTempCopy(path, tempCopyPath)) return nullptr;
  return OpenByPath(tempCopyPath);
}

void CloseAndCleanUp(PDDoc doc, const std::string& tempCopyPath) {
  if (doc != nullptr) {
    DURING
    PDDocClose(doc);
    HANDLER
    END_HANDLER
  }
  if (!tempCopyPath.empty()) platform::DeleteFileQuietly(tempCopyPath);
}

}  // namespace docaccess
