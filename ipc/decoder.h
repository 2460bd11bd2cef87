// Reads messages from the bytes received so far, one state at a time.
#ifndef IPC_DECODER_H_
#define IPC_DECODER_H_

#include <array>
#include <cstdint>
#include <vector>

#include "ipc/param_value.h"

namespace ipc {

template <class Int>
class BasicDecoder {
 public:
  using IntType = Int;

  enum State : int {
    StateHeader = 0,
    StateDescriptors = 1,
    StateParams = 2,
    StateEnd = 3,
    StateComplete = 4
  };
  enum Result : int { Progress = 1, NeedMore = 2, Complete = 3, Malformed = 4 };

  // Takes received bytes; the buffer grows with what arrives, never with
  // what a header merely declares. May throw std::bad_alloc.
  void Append(const std::uint8_t* data, std::size_t size);
  int Run();
  // Back to the header state; bytes of a following message stay buffered.
  void Reset();

  std::size_t Buffered() const { return buffer_.size(); }
  int state() const { return state_; }
  std::int32_t MessageId() const { return id_; }
  int Count() const { return count_; }
  const BasicParamValue<Int>* Params() const { return params_.data(); }

 private:
  int RunHeader();
  int RunDescriptors();
  int RunParams();
  int RunEnd();
  int Fail();
  bool DecodeString(std::uint32_t descriptor, std::size_t end);

  std::vector<std::uint8_t> buffer_;
  std::size_t pos_ = 0;
  int state_ = StateHeader;
  bool failed_ = false;
  std::int32_t id_ = 0;
  int declared_ = 0;
  std::uint32_t total_ = 0;
  std::array<std::uint32_t, kMaxParams> descriptors_{};
  std::array<BasicParamValue<Int>, kParamSlots> params_{};
  int count_ = 0;
};

extern template class BasicDecoder<std::int32_t>;
extern template class BasicDecoder<std::int64_t>;

}  // namespace ipc

#endif  // IPC_DECODER_H_
