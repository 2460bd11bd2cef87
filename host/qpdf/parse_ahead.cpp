#include "host/qpdf/parse_ahead.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include "host/model/host_failure.h"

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
  {
    std::lock_guard lock(mutex_);
    for (const std::shared_ptr<Entry>& entry : queue_) Forget(*entry);
    dropped.swap(queue_);
  }
  feed_.reset();
}

void ParseAheadModel::Forget(Entry& entry) {
  if (entry.queued && entry.ready) bytes_ -= entry.bytes;
  entry.queued = false;
}

void ParseAheadModel::Work() {
  for (;;) {
    std::shared_ptr<Entry> entry;
    try {
      std::unique_lock feedLock(feedMutex_);
      {
        std::unique_lock lock(mutex_);
        room_.wait(lock, [this] {
          return stop_ || fed_ || (queue_.size() < bounds_.files && bytes_ < bounds_.bytes);
        });
        if (stop_ || fed_) return;
      }
      std::string path;
      bool more = false;
      try {
        more = feed_->Next(&path);
      } catch (...) {
        // A walk that cannot go on ends the parsing ahead, not the run.
      }
      std::lock_guard lock(mutex_);
      if (!more) {
        fed_ = true;
        parsed_.notify_all();
        room_.notify_all();
        return;
      }
      entry = std::make_shared<Entry>();
      entry->path = std::move(path);
      queue_.push_back(entry);
    } catch (...) {
      // Out of memory for the entry itself: the run's opens parse as they come.
      std::lock_guard lock(mutex_);
      fed_ = true;
      parsed_.notify_all();
      return;
    }
    std::optional<FileStamp> stamp;
    std::unique_ptr<PdfDocument> doc;
    std::optional<HostFailure> failure;
    try {
      doc = model_.OpenAhead(entry->path, true, &stamp);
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
        entry->bytes = stamp ? static_cast<uint64_t>(stamp->size) : 0;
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
      room_.notify_all();
      parsed_.wait(lock, [&hit] { return hit->ready; });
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
      return std::move(hit->doc);
    }
  }
  hit.reset();
  return model_.Open(path, repair);
}

bool ParseAheadModel::WaitParsed(const std::string& path) {
  std::unique_lock lock(mutex_);
  for (;;) {
    const auto found = std::find_if(queue_.begin(), queue_.end(),
                                    [&path](const std::shared_ptr<Entry>& e) { return e->path == path; });
    if (found != queue_.end()) {
      if ((*found)->ready) return (*found)->doc != nullptr || (*found)->failure.has_value();
    } else if (fed_ || stop_ || threads_.empty() || queue_.size() >= bounds_.files ||
               bytes_ >= bounds_.bytes) {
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
