#include "plugin/sandbox/number_text.h"

#include <gtest/gtest.h>

namespace sandboxbroker {
namespace {

TEST(ParseHex64Test, ReadsLikeWcstoullBase16) {
  struct Case {
    std::u16string text;
    uint64_t value;
  };
  const Case cases[] = {
      {u"1a4", 0x1a4},
      {u"1A4", 0x1a4},
      {u"  \t1a4", 0x1a4},
      {u"0x1a4", 0x1a4},
      {u"0X1A4", 0x1a4},
      {u"+1a4", 0x1a4},
      {u"-1", 0xffffffffffffffffull},
      {u"-2", 0xfffffffffffffffeull},
      {u"1a4zz", 0x1a4},
      {u"0x", 0},
      {u"x1", 0},
      {u"", 0},
      {u"zz", 0},
      {u"ffffffffffffffff", 0xffffffffffffffffull},
      {u"10000000000000000", 0xffffffffffffffffull},  // overflow gives all ones
      {u"00000000000000000001", 1},                   // leading zeros are no overflow
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParseHex64(c.text), c.value) << std::string(c.text.begin(), c.text.end());
}

TEST(ParseClampedInt32Test, ReadsSignedDecimalClampedTo32Bits) {
  struct Case {
    std::u16string text;
    int32_t value;
  };
  const Case cases[] = {
      {u"1", 1},
      {u"", 0},
      {u"abc", 0},
      {u"  \t+42x", 42},
      {u"-5", -5},
      {u"4294967295", 2147483647},
      {u"2147483647", 2147483647},
      {u"-2147483648", -2147483647 - 1},
      {u"-99999999999999999999", -2147483647 - 1},
      {u"--1", 0},
      {u"0x10", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParseClampedInt32(c.text), c.value) << std::string(c.text.begin(), c.text.end());
}

}  // namespace
}  // namespace sandboxbroker
