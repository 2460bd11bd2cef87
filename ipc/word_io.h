// Little-endian 64-bit words, whatever the host's byte order.
#ifndef IPC_WORD_IO_H_
#define IPC_WORD_IO_H_

#include <cstdint>

namespace ipc {

inline std::uint64_t LoadWord(const std::uint8_t* p) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

inline void StoreWord(std::uint8_t* p, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

inline std::uint32_t Low32(std::uint64_t w) {
  return static_cast<std::uint32_t>(w);
}

// Header values travel in the low 32 bits, sign-extended into the word.
inline std::uint64_t SignExtend32(std::uint32_t v) {
  return static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<std::int32_t>(v)));
}

}  // namespace ipc

#endif  // IPC_WORD_IO_H_
