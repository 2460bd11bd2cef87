#include "ipc/test_transport.h"

#include <algorithm>
#include <random>

#include "ipc/wire.h"

namespace ipc {

void TestTransport::Queue(std::span<const std::uint8_t> piece) {
  while (!piece.empty()) {
    const std::size_t take = std::min(piece.size(), kChunkBytes);
    pieces_.emplace_back(piece.begin(), piece.begin() + static_cast<long>(take));
    piece = piece.subspan(take);
  }
}

void TestTransport::Deliver(std::span<const std::uint8_t> bytes, const std::vector<std::size_t>& pieces) {
  for (std::size_t size : pieces) {
    const std::size_t take = std::min(size, bytes.size());
    Queue(bytes.first(take));
    bytes = bytes.subspan(take);
  }
  Queue(bytes);
}

void TestTransport::DeliverRandomly(std::span<const std::uint8_t> bytes, std::uint32_t seed,
                                    std::size_t maxPiece) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::size_t> size(1, maxPiece);
  while (!bytes.empty()) {
    const std::size_t take = std::min(size(random), bytes.size());
    Queue(bytes.first(take));
    bytes = bytes.subspan(take);
  }
}

std::span<const std::uint8_t> TestTransport::Receive() {
  ++reads_;
  if (pieces_.empty()) return {};
  current_ = std::move(pieces_.front());
  pieces_.pop_front();
  return current_;
}

bool TestTransport::Send(const std::uint8_t* data, std::size_t size) {
  if (failSends_) return false;
  sent_.insert(sent_.end(), data, data + size);
  return true;
}

}  // namespace ipc
