// Turns fuzzer bytes into UTF-16 texts. A byte is its own code unit (so the
// dictionary and seeds stay readable, and Latin-1 superscripts are one byte);
// 0xFF plus two bytes is any code unit, little-endian; 0xFE ends a field.
#ifndef FUZZ_FUZZ_INPUT_H_
#define FUZZ_FUZZ_INPUT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzzinput {

inline std::vector<std::u16string> Fields(const uint8_t* data, size_t size, size_t count) {
  std::vector<std::u16string> fields(count);
  size_t field = 0;
  for (size_t i = 0; i < size && field < count; ++i) {
    const uint8_t b = data[i];
    if (b == 0xFE) {
      ++field;
    } else if (b == 0xFF) {
      if (i + 2 >= size) break;
      fields[field].push_back(static_cast<char16_t>(data[i + 1] | (data[i + 2] << 8)));
      i += 2;
    } else {
      fields[field].push_back(static_cast<char16_t>(b));
    }
  }
  return fields;
}

}  // namespace fuzzinput

#endif  // FUZZ_FUZZ_INPUT_H_
