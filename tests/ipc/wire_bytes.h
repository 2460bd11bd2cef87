// Helpers that spell messages out word by word.
#ifndef TESTS_IPC_WIRE_BYTES_H_
#define TESTS_IPC_WIRE_BYTES_H_

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "ipc/wire.h"
#include "ipc/word_io.h"

namespace testing_support {

using Bytes = std::vector<std::uint8_t>;

inline Bytes Words(std::initializer_list<std::uint64_t> words) {
  Bytes out(words.size() * 8);
  std::size_t at = 0;
  for (std::uint64_t w : words) {
    ipc::StoreWord(out.data() + at, w);
    at += 8;
  }
  return out;
}

inline std::uint64_t WordAt(const Bytes& bytes, std::size_t index) {
  return ipc::LoadWord(bytes.data() + index * 8);
}

inline Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

inline constexpr std::uint64_t kWide25 = 0xffffffff80000019ull;

// The worked example: ping (operation 11, hive 0, three empty texts).
inline Bytes PingRequest() {
  return Words({ipc::kStartMarker, 6, 5, 16, 2, 2, kWide25, kWide25, kWide25, ipc::kHeaderEndMarker, 11, 0, 0,
                0, 0, ipc::kEndMarker});
}

// Its reply: status 0, "pong".
inline Bytes PongReply() {
  return Words({ipc::kStartMarker, 7, 2, 11, 2, kWide25, ipc::kHeaderEndMarker, 0, 4, 0x0067006e006f0070ull,
                ipc::kEndMarker});
}

}  // namespace testing_support

#endif  // TESTS_IPC_WIRE_BYTES_H_
