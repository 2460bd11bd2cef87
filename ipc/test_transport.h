// An in-process transport for tests: delivers a byte stream in whatever
// pieces it is told and records what is sent.
#ifndef IPC_TEST_TRANSPORT_H_
#define IPC_TEST_TRANSPORT_H_

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

namespace ipc {

class TestTransport {
 public:
  // Queues `bytes` to be read in pieces of the given sizes (the rest in one
  // piece); pieces larger than a chunk are split as a pipe read would.
  void Deliver(std::span<const std::uint8_t> bytes, const std::vector<std::size_t>& pieces = {});
  // Queues `bytes` in random pieces of 1 to `maxPiece` bytes from `seed`.
  void DeliverRandomly(std::span<const std::uint8_t> bytes, std::uint32_t seed, std::size_t maxPiece);

  // The next piece; empty once everything queued has been read (a closed peer).
  std::span<const std::uint8_t> Receive();
  bool Send(const std::uint8_t* data, std::size_t size);

  void FailSends(bool fail) { failSends_ = fail; }
  const std::vector<std::uint8_t>& sent() const { return sent_; }
  std::size_t pending() const { return pieces_.size(); }
  int reads() const { return reads_; }

 private:
  void Queue(std::span<const std::uint8_t> piece);

  std::deque<std::vector<std::uint8_t>> pieces_;
  std::vector<std::uint8_t> current_;
  std::vector<std::uint8_t> sent_;
  bool failSends_ = false;
  int reads_ = 0;
};

}  // namespace ipc

#endif  // IPC_TEST_TRANSPORT_H_
