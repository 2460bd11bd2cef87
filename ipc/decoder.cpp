#include "ipc/decoder.h"

#include <algorithm>

#include "ipc/word_io.h"

namespace ipc {
namespace {

// Room kept between messages; ordinary requests are far smaller.
constexpr std::size_t kKeptBufferBytes = std::size_t{1} << 20;

}  // namespace

template <class Int>
void BasicDecoder<Int>::Append(const std::uint8_t* data, std::size_t size) {
  const std::size_t needed = buffer_.size() + size;
  if (needed > buffer_.capacity()) {
    // Geometric growth, but never past what the largest legal message needs,
    // so a hostile header cannot make us hold twice the bound.
    const std::size_t grown = std::min(buffer_.capacity() * 2, kMaxBufferBytes);
    buffer_.reserve(std::max(needed, grown));
  }
  buffer_.insert(buffer_.end(), data, data + size);
}

template <class Int>
void BasicDecoder<Int>::Reset() {
  // A completed message has already left the buffer.
  pos_ = 0;
  state_ = StateHeader;
  failed_ = false;
  id_ = 0;
  declared_ = 0;
  total_ = 0;
  for (int i = 0; i < count_; ++i) params_[static_cast<std::size_t>(i)] = BasicParamValue<Int>{};
  count_ = 0;
}

template <class Int>
int BasicDecoder<Int>::Fail() {
  failed_ = true;
  return Malformed;
}

template <class Int>
int BasicDecoder<Int>::Run() {
  if (failed_) return Malformed;
  switch (state_) {
    case StateHeader:
      return RunHeader();
    case StateDescriptors:
      return RunDescriptors();
    case StateParams:
      return RunParams();
    case StateEnd:
      return RunEnd();
    default:
      return Complete;
  }
}

template <class Int>
int BasicDecoder<Int>::RunHeader() {
  if (buffer_.size() < 4 * kWordBytes) return NeedMore;
  const std::uint8_t* p = buffer_.data();
  if (Low32(LoadWord(p)) != kStartMarker) return Fail();
  id_ = static_cast<std::int32_t>(Low32(LoadWord(p + kWordBytes)));
  if (id_ < 0) return Fail();
  const auto count = static_cast<std::int32_t>(Low32(LoadWord(p + 2 * kWordBytes)));
  if (count < 1 || count > kMaxDeclaredParams) return Fail();
  const auto total = static_cast<std::int32_t>(Low32(LoadWord(p + 3 * kWordBytes)));
  if (total < static_cast<std::int32_t>(kMinTotalWords) ||
      total > static_cast<std::int32_t>(kMaxTotalWords)) {
    return Fail();
  }
  if (count > kMaxParams) return Fail();
  declared_ = count;
  total_ = static_cast<std::uint32_t>(total);
  pos_ = 4 * kWordBytes;
  state_ = StateDescriptors;
  return Progress;
}

template <class Int>
int BasicDecoder<Int>::RunDescriptors() {
  const auto n = static_cast<std::size_t>(declared_);
  if (buffer_.size() < pos_ + (n + 1) * kWordBytes) return NeedMore;
  for (std::size_t i = 0; i < n; ++i)
    descriptors_[i] = Low32(LoadWord(buffer_.data() + pos_ + i * kWordBytes));
  pos_ += n * kWordBytes;
  if (Low32(LoadWord(buffer_.data() + pos_)) != kHeaderEndMarker) return Fail();
  pos_ += kWordBytes;
  const std::size_t read = pos_ / kWordBytes;
  if (total_ < read || total_ - read < n) return Fail();
  state_ = StateParams;
  return Progress;
}

// Takes a string or byte array; false when the descriptor's length word does
// not lie inside the message. Content running past the message skips the
// parameter, and an unknown code is consumed without making one.
template <class Int>
bool BasicDecoder<Int>::DecodeString(std::uint32_t descriptor, std::size_t end) {
  if (end - pos_ < kWordBytes) return false;
  const std::uint64_t length = LoadWord(buffer_.data() + pos_);
  pos_ += kWordBytes;
  const std::size_t room = end - pos_;
  const bool wide = (descriptor & kNarrowFlag) == 0;
  const std::uint64_t unitBytes = wide ? 2 : 1;
  if (length > room / unitBytes) return true;
  const std::size_t bytes = static_cast<std::size_t>(length * unitBytes);
  const std::size_t padded = (bytes + kWordBytes - 1) / kWordBytes * kWordBytes;
  if (padded > room) return true;
  const std::uint8_t* content = buffer_.data() + pos_;
  pos_ += padded;
  const auto code = static_cast<std::int32_t>(descriptor & ~(wide ? kWideFlag : kNarrowFlag));
  BasicParamValue<Int>& out = params_[static_cast<std::size_t>(count_)];
  if (!wide) {
    if (!IsNarrowType(code)) return true;
    std::size_t kept = bytes;
    if (code == TypeNarrowZ)
      kept = static_cast<std::size_t>(std::find(content, content + bytes, 0) - content);
    out = BasicParamValue<Int>{};
    out.type = code;
    out.narrow.assign(reinterpret_cast<const char*>(content), kept);
  } else {
    if (!IsWideType(code)) return true;
    out = BasicParamValue<Int>{};
    out.type = code;
    const std::size_t units = bytes / 2;
    out.wide.reserve(units);
    for (std::size_t i = 0; i < units; ++i) {
      const auto unit = static_cast<char16_t>(content[2 * i] | (content[2 * i + 1] << 8));
      if (unit == 0 && code == TypeWideZ) break;
      out.wide.push_back(unit);
    }
  }
  ++count_;
  return true;
}

template <class Int>
int BasicDecoder<Int>::RunParams() {
  // Every read is bounded by the message's own end: bytes of a following
  // message that are already buffered do not belong to this one.
  const std::size_t end = static_cast<std::size_t>(total_) * kWordBytes;
  if (buffer_.size() < end) return NeedMore;
  for (int i = 0; i < declared_; ++i) {
    const std::uint32_t descriptor = descriptors_[static_cast<std::size_t>(i)];
    if ((descriptor & (kNarrowFlag | kWideFlag)) != 0) {
      if (!DecodeString(descriptor, end)) return Fail();
      continue;
    }
    const auto code = static_cast<std::int32_t>(descriptor);
    if (!IsScalarType(code) || end - pos_ < kWordBytes) return Fail();
    const std::uint64_t word = LoadWord(buffer_.data() + pos_);
    pos_ += kWordBytes;
    BasicParamValue<Int>& out = params_[static_cast<std::size_t>(count_)];
    out = BasicParamValue<Int>{};
    out.type = code;
    if (code == TypeChar8) {
      out.value = static_cast<Int>(word & 0xff);
    } else if (code == TypeChar16) {
      out.value = static_cast<Int>(word & 0xffff);
    } else if (code == TypeNoNarrow || code == TypeNoWide || code == TypeNoBytes) {
      out.value = -1;
    } else if (code == TypeHandle && sizeof(Int) == 8) {
      out.value = static_cast<Int>(word);
    } else {
      out.value = static_cast<Int>(static_cast<std::int32_t>(Low32(word)));
    }
    ++count_;
  }
  state_ = StateEnd;
  return Progress;
}

template <class Int>
int BasicDecoder<Int>::RunEnd() {
  const std::size_t end = static_cast<std::size_t>(total_) * kWordBytes;
  if (end - pos_ < kWordBytes) return Fail();
  if (Low32(LoadWord(buffer_.data() + pos_)) != kEndMarker) return Fail();
  pos_ += kWordBytes;
  buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<long>(pos_));
  // The parameters now hold their own copy: a large message's room goes back
  // before it is served, so it is not held twice over while the request runs.
  if (buffer_.capacity() > kKeptBufferBytes && buffer_.size() <= buffer_.capacity() / 4)
    buffer_.shrink_to_fit();
  pos_ = 0;
  state_ = StateComplete;
  return Complete;
}

template class BasicDecoder<std::int32_t>;
template class BasicDecoder<std::int64_t>;

}  // namespace ipc
