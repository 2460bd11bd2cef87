// Writes one message into a byte buffer ready for a single transport write.
#ifndef IPC_ENCODER_H_
#define IPC_ENCODER_H_

#include <cstdint>
#include <span>
#include <vector>

#include "ipc/param_value.h"

namespace ipc {

template <class Int>
class BasicEncoder {
 public:
  using IntType = Int;

  // Starts a message of `count` parameters. May throw std::bad_alloc.
  void Begin(int count);
  // Appends one parameter; false for a type outside the table or past `count`.
  bool Add(const BasicParamValue<Int>& value);
  void Finish(std::int32_t id);

  std::span<const std::uint8_t> Bytes() const { return buffer_; }

 private:
  void AppendWord(std::uint64_t word);
  void AppendContent(const std::uint8_t* data, std::size_t size);

  std::vector<std::uint8_t> buffer_;
  int count_ = 0;
  int added_ = 0;
};

extern template class BasicEncoder<std::int32_t>;
extern template class BasicEncoder<std::int64_t>;

}  // namespace ipc

#endif  // IPC_ENCODER_H_
