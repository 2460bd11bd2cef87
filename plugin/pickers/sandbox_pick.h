// Picking files and folders inside and outside the host's sandbox: through
// the host's own dialogs when sandboxed, through the class library's dialogs
// otherwise. The pickers show nothing themselves; in the sandbox each step
// and outcome goes to the diagnostics log.
#ifndef PLUGIN_PICKERS_SANDBOX_PICK_H_
#define PLUGIN_PICKERS_SANDBOX_PICK_H_

#include <cstdint>
#include <string>
#include <vector>

#include "platform/hostapi/hft.h"
#include "platform/ui/cwnd.h"

namespace sandboxpick {

enum PickOutcome : int32_t { Ok = 0, Cancelled = 1, Raised = 2, NoPath = 3 };

// The checkpoint text of `outcome`.
const char* OutcomeText(PickOutcome outcome);

// Writes the checkpoint of `outcome` to the diagnostics log.
void LogOutcome(PickOutcome outcome);

// The host's filter records built from a class-library filter text, with all
// the storage they point into. Build right before the dialog call; the host
// texts are destroyed with the list.
class FilterList {
 public:
  explicit FilterList(const char* filter);
  ~FilterList();
  FilterList(const FilterList&) = delete;
  FilterList& operator=(const FilterList&) = delete;

  // The pointer array the dialog parameters take; null when empty.
  AVFileFilterRec** Filters();
  ASUns16 Count() const { return static_cast<ASUns16>(records_.size()); }

  // For inspection: the description of filter `i`.
  ASText Description(std::size_t i) const { return records_[i].filterDescription; }

 private:
  void Build(const char* filter);
  void DestroyTexts();

  std::vector<ASText> texts_;
  std::vector<AVFileFilterRec> records_;
  std::vector<AVFileFilterRec*> pointers_;
  std::vector<std::vector<AVFileDescRec>> descriptors_;
};

// A host text for `text`; null for null or empty text. Host errors raise.
ASText MakeHostText(const char* text);

// The host path object's device-independent form; empty on any failure.
std::string DIPathOf(ASFileSys fileSys, ASPathName path);
// The host path object as a Windows path; empty on any failure.
std::string PathToWindowsString(ASFileSys fileSys, ASPathName path);

// "/C/Users/me/a.pdf" -> "C:\Users\me\a.pdf"; other texts get backslashes.
std::string DIPathToWindowsPath(const char* diPath);

// Each answers true when a path was obtained. `title` and `initialFolder`
// may be null.
bool SaveFile(CWnd* owner, const char* defaultExtension, const char* initialName, const char* filter,
              std::string& outPath, const char* title, const char* initialFolder);
bool OpenFile(CWnd* owner, const char* defaultExtension, const char* initialName, const char* filter,
              std::string& outPath, const char* title, const char* initialFolder);
// Appends the chosen paths; true when the list is not empty afterwards.
bool OpenFiles(CWnd* owner, const char* defaultExtension, const char* initialName, const char* filter,
               std::vector<std::string>& outPaths, const char* title, const char* initialFolder);

// The host's open dialog (sandboxed only); appends the converted paths.
bool RunOpenDialog(const char* initialName, const char* filter, const char* title, bool multiSelect,
                   std::vector<std::string>& outPaths, const char* initialFolder);

bool PickFolder(CWnd* owner, const char* title, std::string& outFolder);

}  // namespace sandboxpick

#endif  // PLUGIN_PICKERS_SANDBOX_PICK_H_
