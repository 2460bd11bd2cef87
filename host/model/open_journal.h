// The host's record of every document the plug-ins open by path: one record
// per file, with its outcome and, when it failed, why. Whoever needs it (the
// command line's messages, a report writer) subscribes.
#ifndef HOST_MODEL_OPEN_JOURNAL_H_
#define HOST_MODEL_OPEN_JOURNAL_H_

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/hostapi/host_types.h"

namespace host {

enum class OpenOutcome {
  kOpened,        // opened, examined without a host error, closed
  kNotOpened,     // the host could not open it
  kChecksFailed,  // opened, but an operation on it raised a host error
};

struct OpenRecord {
  // The path the plug-in asked for; a temporary copy's outcome is recorded
  // under the path of the file it was copied from.
  std::string path;
  OpenOutcome outcome = OpenOutcome::kOpened;
  std::string reason;  // empty for kOpened
  ASErrorCode error = kASErrNone;
  // It opened only after the PDF library repaired it.
  bool repaired = false;
  // The PDF/UA its metadata declares, tagged or not, when a plug-in read it.
  std::optional<std::string> pdfUaDeclared = std::nullopt;
};

// Why a document did not open or could not be examined, in a few words:
// "it needs a password", "not a PDF, or damaged beyond repair", ...
std::string OpenFailureReason(ASErrorCode error);

// Whether `path` names one of the plug-in's temporary copies
// ("VantrelVerilune-<process>-<number>.pdf").
bool IsTemporaryCopyName(const std::string& path);

class OpenJournal {
 public:
  using Subscriber = std::function<void(const OpenRecord&)>;

  // Subscribers are called in order, once per record, as records settle.
  // Answers what Unsubscribe takes.
  size_t Subscribe(Subscriber subscriber);
  void Unsubscribe(size_t subscription);

  // A failed open is held back when `expectCopies` (a sandboxed plug-in
  // retries it from a temporary copy) until the next open or Settle.
  void SetExpectCopies(bool expectCopies) { expectCopies_ = expectCopies; }

  // An open of `path` failed with `error`.
  void NotOpened(const std::string& path, ASErrorCode error);
  // An open of `path` succeeded; answers the path its record will carry.
  std::string Opened(const std::string& path);
  // The document opened as `recordPath` is closed; `error` is the first host
  // error an operation on it raised, kASErrNone when there was none, and
  // `reason` that error's own reason when it came with one.
  // `repaired`: the PDF library repaired it on open. `pdfUaDeclared`: what
  // its metadata declares of PDF/UA, as the plug-in read it.
  void Closed(const std::string& recordPath, ASErrorCode error, const std::string& reason = {},
              bool repaired = false, const std::optional<std::string>& pdfUaDeclared = std::nullopt);
  // Publishes a failure held back for a copy that never came.
  void Settle();

  // Documents the run is not to check (a folder walked for some of its files
  // only): an open of one fails at once, and nothing is recorded of it.
  void PassOver(std::function<bool(const std::string&)> passOver) { passOver_ = std::move(passOver); }
  bool PassesOver(const std::string& path) const { return passOver_ && passOver_(path); }

 private:
  void Publish(const OpenRecord& record);

  std::vector<Subscriber> subscribers_;
  bool expectCopies_ = false;
  std::optional<OpenRecord> heldBack_;
  std::function<bool(const std::string&)> passOver_;
};

}  // namespace host

#endif  // HOST_MODEL_OPEN_JOURNAL_H_
