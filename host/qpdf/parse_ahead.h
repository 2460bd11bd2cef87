// The host's PDF model with documents parsed ahead: while the plug-in checks
// one file, worker threads open, parse and read the next ones its run will
// open, and its open of such a file takes the document ready. Each document
// is made whole by one worker and handed over under the queue's lock, never
// shared. Any other open (a path not parsed ahead, a temporary copy, a file
// changed since it was read, a parse that ran out of memory) parses as the
// plain model does, so what the plug-in sees does not depend on the workers.
#ifndef HOST_QPDF_PARSE_AHEAD_H_
#define HOST_QPDF_PARSE_AHEAD_H_

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/model/path_feed.h"
#include "host/qpdf/qpdf_model.h"

namespace host {

struct ParseAheadBounds {
  // Documents parsed ahead and not yet opened, those being parsed included.
  size_t files = 32;
  // No further parse starts while the documents waiting count this many
  // bytes: their files' sizes, which bound what a document reads of its
  // file, and the metadata each keeps for its checks. Each worker may have
  // one more document in hand beyond it.
  uint64_t bytes = uint64_t{64} << 20;
  // Once either bound is reached, parsing resumes when the queue is down to
  // half of both.
};

class ParseAheadModel : public PdfModel {
 public:
  explicit ParseAheadModel(size_t workers, ParseAheadBounds bounds = {}, MetadataLimits limits = {});
  // Ends the run being parsed ahead, if any: every worker is joined.
  ~ParseAheadModel() override;
  ParseAheadModel(const ParseAheadModel&) = delete;
  ParseAheadModel& operator=(const ParseAheadModel&) = delete;

  std::unique_ptr<PdfDocument> Open(const std::string& path, bool repair) override;

  // Starts parsing ahead the files `feed` names, the previous run ended first.
  // No worker is started when there are none to start.
  void Begin(std::unique_ptr<PathFeed> feed);
  // Stops and joins the workers and drops what they parsed.
  void End();

  // Waits until `path` has been parsed ahead and is waiting to be opened;
  // false when it never will be (the feed ran out, or the run ended without
  // it). For tests, which must change a file between the two.
  bool WaitParsed(const std::string& path);

  // Opens that took a document parsed ahead, since the model was made.
  uint64_t hits() const;

 private:
  struct Entry;
  class Handed;

  // Closed documents wait for a worker in batches of this many.
  static constexpr size_t kRecycleBatch = 8;

  void Work();
  // Under the feed's lock: the next entry to parse, queued (none when only
  // closed documents were handed back, or the feed ran out); false when the
  // run ends. `closed` takes the documents to take apart.
  bool NextEntry(std::shared_ptr<Entry>* entry, std::vector<std::unique_ptr<PdfDocument>>* closed);
  // A closed document, to be taken apart by a worker; under no lock.
  void Recycle(std::unique_ptr<PdfDocument> doc);
  // Whether another parse may start; under the lock.
  bool Accepting();
  // Drops `entry` from the queue's accounts; under the lock.
  void Forget(Entry& entry);
  // Moves the feed on to just after `path`; under both locks.
  void SkipPast(const std::string& path);

  const size_t workers_;
  const ParseAheadBounds bounds_;
  // Workers use only its const OpenAhead; the plug-in's thread its Open.
  QpdfModel model_;

  mutable std::mutex mutex_;
  std::condition_variable room_;    // the queue has room, or the run ends
  std::condition_variable parsed_;  // an entry is ready, or the feed ran out
  std::deque<std::shared_ptr<Entry>> queue_;
  uint64_t bytes_ = 0;
  bool stop_ = false;
  bool fed_ = false;     // the feed ran out
  bool filling_ = true;  // not full since it was last half empty
  // Paths opened before any worker took them from the feed, the latest few.
  std::deque<std::string> missed_;
  std::vector<std::unique_ptr<PdfDocument>> recycled_;
  uint64_t hits_ = 0;

  // Taken before the queue's lock: entries join the queue in the feed's order.
  std::mutex feedMutex_;
  std::unique_ptr<PathFeed> feed_;
  std::vector<std::thread> threads_;
};

}  // namespace host

#endif  // HOST_QPDF_PARSE_AHEAD_H_
