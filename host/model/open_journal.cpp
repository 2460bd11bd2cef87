#include "host/model/open_journal.h"

namespace host {

std::string OpenFailureReason(ASErrorCode error) {
  switch (error) {
    case kASErrFileOpen:
      return "no such file, or it cannot be read";
    case kASErrNeedPassword:
      return "it needs a password";
    case kASErrBadPDF:
      return "not a PDF, or damaged beyond repair";
    case kASErrBadObject:
      return "damaged: an object it needs cannot be read";
    case kASErrNoMemory:
      return "not enough memory";
    default:
      return "host error " + std::to_string(error);
  }
}

bool IsTemporaryCopyName(const std::string& path) {
  // The plug-in names its copies in the folder it was given, with either
  // separator.
  const size_t slash = path.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string prefix = "VantrelVerilune-";
  const std::string suffix = ".pdf";
  if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return false;
  }
  const std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  const size_t dash = middle.find('-');
  if (dash == 0 || dash == std::string::npos || dash + 1 == middle.size()) return false;
  for (size_t i = 0; i < middle.size(); ++i) {
    if (i != dash && (middle[i] < '0' || middle[i] > '9')) return false;
  }
  return true;
}

size_t OpenJournal::Subscribe(Subscriber subscriber) {
  subscribers_.push_back(std::move(subscriber));
  return subscribers_.size() - 1;
}

void OpenJournal::Unsubscribe(size_t subscription) {
  // Emptied, not erased: the other subscriptions keep their numbers.
  if (subscription < subscribers_.size()) subscribers_[subscription] = nullptr;
}

void OpenJournal::NotOpened(const std::string& path, ASErrorCode error) {
  if (heldBack_ && IsTemporaryCopyName(path)) {
    // The copy read the file's own bytes: its reason is the telling one.
    OpenRecord record = *heldBack_;
    heldBack_.reset();
    record.reason = OpenFailureReason(error);
    record.error = error;
    Publish(record);
    return;
  }
  Settle();
  OpenRecord record{path, OpenOutcome::kNotOpened, OpenFailureReason(error), error};
  if (expectCopies_) {
    heldBack_ = std::move(record);
  } else {
    Publish(record);
  }
}

std::string OpenJournal::Opened(const std::string& path) {
  if (heldBack_ && IsTemporaryCopyName(path)) {
    std::string source = heldBack_->path;
    heldBack_.reset();
    return source;
  }
  Settle();
  return path;
}

void OpenJournal::Closed(const std::string& recordPath, ASErrorCode error, const std::string& reason,
                         bool repaired, const std::optional<std::string>& pdfUaDeclared) {
  Settle();
  if (error == kASErrNone) {
    Publish({recordPath, OpenOutcome::kOpened, {}, kASErrNone, repaired, pdfUaDeclared});
  } else {
    Publish({recordPath, OpenOutcome::kChecksFailed, reason.empty() ? OpenFailureReason(error) : reason,
             error, repaired, pdfUaDeclared});
  }
}

void OpenJournal::Settle() {
  if (!heldBack_) return;
  const OpenRecord record = *heldBack_;
  heldBack_.reset();
  Publish(record);
}

void OpenJournal::Publish(const OpenRecord& record) {
  for (const Subscriber& subscriber : subscribers_) {
    if (subscriber) subscriber(record);
  }
}

}  // namespace host
