// Turns a file path into an open host document for the checks, and cleans up
// afterwards. In the sandbox a file the host cannot open where it lies is
// copied into the temporary folder and the copy is opened instead.
#ifndef PLUGIN_DOCACCESS_DOCACCESS_H_
#define PLUGIN_DOCACCESS_DOCACCESS_H_

#include <string>

#include "platform/hostapi/host_types.h"

namespace docaccess {

// The document, or null for every way of not opening it (missing, not a PDF,
// damaged, password needed, refused). Host errors never leave it.
PDDoc OpenByPath(const std::string& path);

// Copies `source` to "<temp>VantrelVerilune-<pid>-<n>.pdf". On success stores
// that name in `tempCopyPath` and answers true; otherwise leaves it as it was.
// Every attempt uses up a number, failed or not.
bool MakeTempCopy(const std::string& source, std::string& tempCopyPath);

// OpenByPath, and when that fails in a low-integrity process, the same on a
// temporary copy. `tempCopyPath` (empty on entry) names the copy whenever one
// was made, even when the copy then fails to open.
PDDoc Open(const std::string& path, std::string& tempCopyPath);

// Closes `doc` (when given) and deletes the temporary copy (when named). Must
// follow every Open, successful or not, with the same temporary-copy path.
void CloseAndCleanUp(PDDoc doc, const std::string& tempCopyPath);

}  // namespace docaccess

#endif  // PLUGIN_DOCACCESS_DOCACCESS_H_
