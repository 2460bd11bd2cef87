#include "host/qpdf/parse_ahead.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include "host/model/host_failure.h"
#include "host/model/open_journal.h"

namespace host {

struct ParseAheadModel::Entry {
  std::string path;
  bool ready = false;  // the worker is done with it
  bool queued = true;  // still counted in the queue's accounts
  uint64_t bytes = 0;  // what it counts for, once ready
  // The file as the worker opened it, and what its parse gave: a document,
  // or a failure a parse at open gives too. Neither: parse at open.
  std::optional<FileStamp> stamp;
  std::unique_ptr<PdfDocument> doc;
  std::optional<HostFailure> failure;
};

// A document parsed ahead, as the plug-in holds it. Closed, it goes back to
// the workers to be taken apart: its memory came from their allocator's
// arena, and freeing it there costs the plug-in's thread nothing.
class ParseAheadModel::Handed : public PdfDocument {
 public:
  Handed(ParseAheadModel& model, std::unique_ptr<PdfDocument> doc) : model_(model), doc_(std::move(doc)) {}
  ~Handed() override { model_.Recycle(std::move(doc_)); }
  Handed(const Handed&) = delete;
  Handed& operator=(const Handed&) = delete;

  CosNode* Root() override { return doc_->Root(); }
  std::optional<std::string> XmpPacket() override { return doc_->XmpPacket(); }
  bool Repaired() override { return doc_->Repaired(); }

 private:
  ParseAheadModel& model_;
  std::unique_ptr<PdfDocument> doc_;
};

ParseAheadModel::ParseAheadModel(size_t workers, ParseAheadBounds bounds, MetadataLimits limits)
    : workers_(workers), bounds_(bounds), model_(limits) {}

ParseAheadModel::~ParseAheadModel() {
  End();
}

void ParseAheadModel::Begin(std::unique_ptr<PathFeed> feed) {
  End();
  {
    std::lock_guard lock(mutex_);
    stop_ = false;
    fed_ = false;
    filling_ = true;
    missed_.clear();
  }
  feed_ = std::move(feed);
  for (size_t i = 0; i < workers_; ++i) {
    try {
      threads_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
      // Fewer workers, or none: every open then parses as it comes.
      break;
    }
  }
}

void ParseAheadModel::End() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  room_.notify_all();
  parsed_.notify_all();
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
  std::deque<std::shared_ptr<Entry>> dropped;
  std::vector<std::unique_ptr<PdfDocument>> closed;
  {
    std::lock_guard lock(mutex_);
    for (const std::shared_ptr<Entry>& entry : queue_) Forget(*entry);
    dropped.swap(queue_);
    closed.swap(recycled_);
  }
  feed_.reset();
}

void ParseAheadModel::Forget(Entry& entry) {
  if (entry.queued && entry.ready) bytes_ -= entry.bytes;
  entry.queued = false;
}

bool ParseAheadModel::Accepting() {
  if (queue_.size() >= bounds_.files || bytes_ >= bounds_.bytes) {
    filling_ = false;
    return false;
  }
  // Full once, the queue waits to be half empty: the workers then fill it at
  // a go rather than wake for every open.
  if (!filling_ && (queue_.size() > bounds_.files / 2 || bytes_ > bounds_.bytes / 2)) return false;
  filling_ = true;
  return true;
}

void ParseAheadModel::Recycle(std::unique_ptr<PdfDocument> doc) {
  std::unique_lock lock(mutex_);
  if (stop_ || threads_.empty()) {
    lock.unlock();
    doc.reset();
    return;
  }
  recycled_.push_back(std::move(doc));
  // A few at a time: each wakes a worker.
  if (recycled_.size() >= kRecycleBatch) room_.notify_one();
}

bool ParseAheadModel::NextEntry(std::shared_ptr<Entry>* entry,
                                std::vector<std::unique_ptr<PdfDocument>>* closed) {
  std::unique_lock feedLock(feedMutex_);
  std::unique_lock lock(mutex_);
  room_.wait(lock, [this] { return stop_ || recycled_.size() >= kRecycleBatch || (!fed_ && Accepting()); });
  closed->swap(recycled_);
  if (stop_) return false;
  if (fed_ || !Accepting()) return true;
  for (;;) {
    lock.unlock();
    std::string path;
    bool more = false;
    try {
      more = feed_->Next(&path);
    } catch (...) {
      // A walk that cannot go on ends the parsing ahead, not the run.
    }
    lock.lock();
    if (!more) {
      fed_ = true;
      parsed_.notify_all();
      return true;
    }
    const auto opened = std::find(missed_.begin(), missed_.end(), path);
    if (opened == missed_.end()) {
      *entry = std::make_shared<Entry>();
      (*entry)->path = std::move(path);
      queue_.push_back(*entry);
      return true;
    }
    missed_.erase(opened);
  }
}

void ParseAheadModel::Work() {
  for (;;) {
    std::shared_ptr<Entry> entry;
    std::vector<std::unique_ptr<PdfDocument>> closed;
    try {
      if (!NextEntry(&entry, &closed)) return;
    } catch (...) {
      // Out of memory for the entry itself: the run's opens parse as they come.
      std::lock_guard lock(mutex_);
      fed_ = true;
      parsed_.notify_all();
      return;
    }
    closed.clear();
    if (entry == nullptr) continue;
    std::optional<FileStamp> stamp;
    std::unique_ptr<PdfDocument> doc;
    std::optional<HostFailure> failure;
    uint64_t kept = 0;
    try {
      doc = model_.OpenAhead(entry->path, true, &stamp, &kept);
    } catch (const HostFailure& f) {
      // A file that would not open is opened again, cheaply; memory that ran
      // out now may not run out then.
      if (stamp && f.code() != kASErrNoMemory) failure = f;
    } catch (...) {
    }
    {
      std::lock_guard lock(mutex_);
      entry->stamp = stamp;
      entry->failure = std::move(failure);
      entry->ready = true;
      if (entry->queued) {
        entry->doc = std::move(doc);
        entry->bytes = (stamp ? static_cast<uint64_t>(stamp->size) : 0) + kept;
        bytes_ += entry->bytes;
      }
    }
    parsed_.notify_all();
    // A document nobody will open any more goes here, outside the lock.
  }
}

std::unique_ptr<PdfDocument> ParseAheadModel::Open(const std::string& path, bool repair) {
  std::shared_ptr<Entry> hit;
  std::deque<std::shared_ptr<Entry>> passed;
  {
    std::unique_lock lock(mutex_);
    const auto found = std::find_if(queue_.begin(), queue_.end(),
                                    [&path](const std::shared_ptr<Entry>& e) { return e->path == path; });
    if (found != queue_.end()) {
      hit = *found;
      // What the run went past it will not open now.
      const auto end = std::next(found);
      for (auto e = queue_.begin(); e != end; ++e) Forget(**e);
      passed.assign(queue_.begin(), found);
      queue_.erase(queue_.begin(), end);
      if (Accepting()) room_.notify_all();
      parsed_.wait(lock, [&hit] { return hit->ready; });
    } else if (queue_.size() >= bounds_.files || bytes_ >= bounds_.bytes) {
      // A full queue without it lies behind the run, or off its way: what
      // the workers parse next must come after this open.
      for (const std::shared_ptr<Entry>& e : queue_) Forget(*e);
      passed.swap(queue_);
      if (Accepting()) room_.notify_all();
    } else if (queue_.empty() && !IsTemporaryCopyName(path) && feedMutex_.try_lock()) {
      // The run has caught up with the workers: they go on after this one.
      const std::lock_guard feedLock(feedMutex_, std::adopt_lock);
      SkipPast(path);
    } else {
      // The run is ahead of the workers: they are to pass over this one.
      missed_.push_back(path);
      if (missed_.size() > bounds_.files) missed_.pop_front();
    }
  }
  passed.clear();
  // The worker parses with repair, as the plug-in asks; checked now, the
  // file must still be the one it read.
  if (hit != nullptr && repair && hit->stamp && (hit->doc != nullptr || hit->failure)) {
    const std::optional<FileStamp> now = BlockFile::StampOf(path);
    if (now && *now == *hit->stamp) {
      {
        std::lock_guard lock(mutex_);
        ++hits_;
      }
      if (hit->failure) throw *hit->failure;
      return std::make_unique<Handed>(*this, std::move(hit->doc));
    }
  }
  hit.reset();
  return model_.Open(path, repair);
}

void ParseAheadModel::SkipPast(const std::string& path) {
  // Not too far: a path the feed does not hold would end the parsing ahead.
  const size_t most = 4 * bounds_.files;
  for (size_t skipped = 0; feed_ != nullptr && !fed_ && skipped < most; ++skipped) {
    std::string next;
    bool more = false;
    try {
      more = feed_->Next(&next);
    } catch (...) {
    }
    if (!more) {
      fed_ = true;
      parsed_.notify_all();
      return;
    }
    if (next == path) return;
  }
}

bool ParseAheadModel::WaitParsed(const std::string& path) {
  std::unique_lock lock(mutex_);
  for (;;) {
    const auto found = std::find_if(queue_.begin(), queue_.end(),
                                    [&path](const std::shared_ptr<Entry>& e) { return e->path == path; });
    if (found != queue_.end()) {
      if ((*found)->ready) return (*found)->doc != nullptr || (*found)->failure.has_value();
    } else if (fed_ || stop_ || threads_.empty() || !Accepting()) {
      return false;
    }
    parsed_.wait(lock);
  }
}

uint64_t ParseAheadModel::hits() const {
  std::lock_guard lock(mutex_);
  return hits_;
}

}  // namespace host
