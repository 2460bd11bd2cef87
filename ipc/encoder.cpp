#include "ipc/encoder.h"

#include "ipc/word_io.h"

namespace ipc {

template <class Int>
void BasicEncoder<Int>::Begin(int count) {
  count_ = count < 0 ? 0 : count;
  added_ = 0;
  buffer_.clear();
  // Five words per parameter covers a descriptor, a length and short text.
  buffer_.reserve((6 + 5 * static_cast<std::size_t>(count_)) * kWordBytes);
  buffer_.resize((5 + static_cast<std::size_t>(count_)) * kWordBytes, 0);
  StoreWord(buffer_.data(), kStartMarker);
  StoreWord(buffer_.data() + 2 * kWordBytes, SignExtend32(static_cast<std::uint32_t>(count_)));
}

template <class Int>
void BasicEncoder<Int>::AppendWord(std::uint64_t word) {
  const std::size_t at = buffer_.size();
  buffer_.resize(at + kWordBytes);
  StoreWord(buffer_.data() + at, word);
}

template <class Int>
void BasicEncoder<Int>::AppendContent(const std::uint8_t* data, std::size_t size) {
  const std::size_t at = buffer_.size();
  const std::size_t padded = (size + kWordBytes - 1) / kWordBytes * kWordBytes;
  buffer_.resize(at + padded, 0);
  for (std::size_t i = 0; i < size; ++i) buffer_[at + i] = data[i];
}

template <class Int>
bool BasicEncoder<Int>::Add(const BasicParamValue<Int>& value) {
  const std::int32_t type = value.type;
  if (!IsKnownType(type) || added_ >= count_) return false;
  std::uint64_t descriptor = static_cast<std::uint32_t>(type);
  if (IsNarrowType(type)) {
    descriptor |= kNarrowFlag;
    AppendWord(value.narrow.size());
    AppendContent(reinterpret_cast<const std::uint8_t*>(value.narrow.data()), value.narrow.size());
  } else if (IsWideType(type)) {
    descriptor = SignExtend32(static_cast<std::uint32_t>(type) | kWideFlag);
    AppendWord(value.wide.size());
    std::vector<std::uint8_t> image(value.wide.size() * 2);
    for (std::size_t i = 0; i < value.wide.size(); ++i) {
      image[2 * i] = static_cast<std::uint8_t>(value.wide[i]);
      image[2 * i + 1] = static_cast<std::uint8_t>(value.wide[i] >> 8);
    }
    AppendContent(image.data(), image.size());
  } else if (type == TypeNoNarrow || type == TypeNoWide || type == TypeNoBytes) {
    AppendWord(~std::uint64_t{0});
  } else {
    // The broker's 32-bit values are sign-extended; the plug-in writes its
    // whole 64-bit field.
    AppendWord(static_cast<std::uint64_t>(static_cast<std::int64_t>(value.value)));
  }
  StoreWord(buffer_.data() + (4 + static_cast<std::size_t>(added_)) * kWordBytes, descriptor);
  ++added_;
  return true;
}

template <class Int>
void BasicEncoder<Int>::Finish(std::int32_t id) {
  StoreWord(buffer_.data() + kWordBytes, SignExtend32(static_cast<std::uint32_t>(id)));
  StoreWord(buffer_.data() + (4 + static_cast<std::size_t>(count_)) * kWordBytes, kHeaderEndMarker);
  AppendWord(kEndMarker);
  const auto total = static_cast<std::uint32_t>(buffer_.size() / kWordBytes);
  StoreWord(buffer_.data() + 3 * kWordBytes, SignExtend32(total));
}

template class BasicEncoder<std::int32_t>;
template class BasicEncoder<std::int64_t>;

}  // namespace ipc
