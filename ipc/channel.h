// Sends messages and runs the receive-and-dispatch loop over one transport.
#ifndef IPC_CHANNEL_H_
#define IPC_CHANNEL_H_

#include <cstdint>
#include <new>

#include "ipc/msg_handler.h"
#include "ipc/wire.h"

namespace ipc {

// Transport needs Receive() -> a span of at most 4096 bytes (empty when the
// read failed or the peer closed) and Send(data, size) -> bool.
template <class Transport, class Encoder, class Decoder>
class Channel : public BasicMsgSender<typename Decoder::IntType> {
 public:
  using Int = typename Decoder::IntType;
  using Value = BasicParamValue<Int>;
  using Handler = BasicMsgHandlerBase<Int>;
  using Lookup = BasicServiceLookup<Int>;

  Channel(Transport& transport, Lookup* lookup, Handler* defaultHandler)
      : transport_(transport), lookup_(lookup), default_(defaultHandler) {}

  int Send(std::int32_t id, const Value* const* params, int count) override {
    Encoder encoder;
    try {
      encoder.Begin(count);
      for (int i = 0; i < count; ++i) {
        if (!encoder.Add(*params[i])) return ResultEncodeFailed;
      }
      encoder.Finish(id);
    } catch (const std::bad_alloc&) {
      return ResultNoBuffer;
    }
    const auto bytes = encoder.Bytes();
    return transport_.Send(bytes.data(), bytes.size()) ? ResultOk : ResultWriteFailed;
  }

  int Receive() {
    try {
      return ReceiveLoop();
    } catch (const std::bad_alloc&) {
      return ResultNoBuffer;
    }
  }

  std::int32_t LastMessageId() const { return lastId_; }
  const Decoder& decoder() const { return decoder_; }

 private:
  bool ReadChunk() {
    const auto chunk = transport_.Receive();
    if (chunk.empty()) return false;
    decoder_.Append(chunk.data(), chunk.size());
    return true;
  }

  int ReceiveLoop() {
    int last = 0;
    for (;;) {
      if (decoder_.Buffered() == 0 || last == Decoder::NeedMore) {
        if (!ReadChunk()) return ResultReadFailed;
      }
      while (decoder_.Buffered() % kWordBytes != 0) {
        // A peer that never completes a word must not grow us past the bound.
        if (decoder_.Buffered() > kMaxBufferBytes) return ResultMalformed;
        if (!ReadChunk()) return ResultReadFailed;
      }
      do {
        last = decoder_.Run();
      } while (last == Decoder::Progress);
      if (last == Decoder::NeedMore) continue;
      lastId_ = decoder_.MessageId();
      if (decoder_.state() != Decoder::StateComplete) return ResultMalformed;
      const int count = decoder_.Count();
      if (count > kMaxParams) return ResultTooManyParams;
      const Value* params = decoder_.Params();
      int result = ResultOk;
      if (!(lastId_ == MsgNoOp && count == 1 && params[0].value == 0)) {
        Handler* handler = lookup_ ? lookup_->Lookup(lastId_) : nullptr;
        if (!handler) handler = default_;
        if (!handler) return ResultNoHandler;
        result = handler->OnMsgIn(lastId_, *this, params, count);
      }
      decoder_.Reset();
      last = 0;
      if (result != ResultOk) return result;
    }
  }

  Transport& transport_;
  Lookup* lookup_;
  Handler* default_;
  Decoder decoder_;
  std::int32_t lastId_ = 0;
};

}  // namespace ipc

#endif  // IPC_CHANNEL_H_
