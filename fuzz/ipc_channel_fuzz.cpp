// Arbitrary bytes into the receive loop of both forms of the channel. Every
// message that decodes is re-encoded and decoded again; the two must agree.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ipc/channel.h"
#include "ipc/decoder.h"
#include "ipc/encoder.h"
#include "ipc/test_transport.h"

namespace {

template <class Int>
class Recorder : public ipc::BasicMsgHandlerBase<Int> {
 public:
  int OnMsgIn(std::int32_t id, ipc::BasicMsgSender<Int>&, const ipc::BasicParamValue<Int>* params,
              int count) override {
    ++messages;
    ipc::BasicEncoder<Int> encoder;
    encoder.Begin(count);
    for (int i = 0; i < count; ++i) {
      if (!encoder.Add(params[i])) __builtin_trap();
    }
    encoder.Finish(id);
    ipc::BasicDecoder<Int> decoder;
    decoder.Append(encoder.Bytes().data(), encoder.Bytes().size());
    int result;
    do {
      result = decoder.Run();
    } while (result == ipc::BasicDecoder<Int>::Progress);
    if (count == 0) return result == ipc::BasicDecoder<Int>::Malformed ? 0 : (__builtin_trap(), 0);
    if (result != ipc::BasicDecoder<Int>::Complete || decoder.MessageId() != id || decoder.Count() != count) {
      __builtin_trap();
    }
    for (int i = 0; i < count; ++i) {
      const auto& a = params[i];
      const auto& b = decoder.Params()[i];
      if (a.type != b.type || a.value != b.value || a.narrow != b.narrow || a.wide != b.wide)
        __builtin_trap();
    }
    // Keep serving, except that message id 5 ends the loop as a handler may.
    return id == 5 ? 1 : 0;
  }
  bool OnMsgArgCountError(int) override { return false; }
  bool OnMsgArgConvertError(std::int32_t) override { return false; }
  int messages = 0;
};

template <class Int>
void RunForm(const std::uint8_t* data, std::size_t size, std::size_t piece) {
  ipc::TestTransport transport;
  transport.Deliver({data, size}, std::vector<std::size_t>(size / piece + 1, piece));
  Recorder<Int> recorder;
  ipc::Channel<ipc::TestTransport, ipc::BasicEncoder<Int>, ipc::BasicDecoder<Int>> channel(transport, nullptr,
                                                                                           &recorder);
  const int result = channel.Receive();
  if (result != 1 && result != ipc::ResultReadFailed && result != ipc::ResultMalformed) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The first byte picks the piece size, so splits inside words are explored.
  const std::size_t piece = static_cast<std::size_t>(data[0]) * 17 % 4096 + 1;
  RunForm<std::int32_t>(data + 1, size - 1, piece);
  RunForm<std::int64_t>(data + 1, size - 1, piece);
  return 0;
}
