#include "host/qpdf/bounded_sink.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace host {

BoundedSink::BoundedSink(std::size_t bound, std::size_t memory)
    : Pipeline("bounded sink", nullptr), bound_(bound), memory_(memory) {}

void BoundedSink::write(const unsigned char* data, std::size_t length) {
  // qpdf finishes a pipeline whose write failed, and finishing writes on:
  // once stopped, the sink takes nothing more.
  if (stop_ != Stop::kNone) throw std::length_error("decoding stopped");
  if (length > bound_ - data_.size()) {
    stop_ = Stop::kPastBound;
    throw std::length_error("decoded data past its bound");
  }
  try {
    if (length > data_.capacity() - data_.size()) Grow(data_.size() + length);
    data_.append(reinterpret_cast<const char*>(data), length);
  } catch (const std::bad_alloc&) {
    stop_ = Stop::kNoMemory;
    throw;
  }
}

void BoundedSink::Grow(std::size_t needed) {
  // Doubling, as a string grows, but never past the bound, so the bytes kept
  // never take much more memory than the bound says.
  const std::size_t doubled = data_.capacity() > bound_ / 2 ? bound_ : data_.capacity() * 2;
  const std::size_t capacity = std::max(needed, doubled);
  if (capacity > memory_) throw std::bad_alloc();
  data_.reserve(capacity);
}

}  // namespace host
