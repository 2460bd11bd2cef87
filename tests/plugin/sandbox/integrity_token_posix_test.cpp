#include <cstdlib>

#include <gtest/gtest.h>

#include "plugin/sandbox/integrity_token.h"

namespace sandboxenv {
namespace {

TEST(IntegrityTokenPosixTest, ReadsTheRidTheHostStates) {
  struct Case {
    const char* value;  // null: variable unset
    bool low;
  };
  const Case cases[] = {
      {nullptr, false}, {"", false},   {"1000", true},   {"1FFF", true},
      {"1fff", true},   {"0", true},   {"2000", false},  {"3000", false},
      {"0x1000", true}, {"zz", false}, {"1000x", false}, {"100000000", false},  // past 32 bits
      {"-1", false},
  };
  for (const Case& c : cases) {
    if (c.value == nullptr) {
      unsetenv("VANTREL_INTEGRITY_RID");
    } else {
      setenv("VANTREL_INTEGRITY_RID", c.value, 1);
    }
    EXPECT_EQ(TokenIsLowIntegrity(), c.low) << (c.value ? c.value : "(unset)");
  }
  unsetenv("VANTREL_INTEGRITY_RID");
}

}  // namespace
}  // namespace sandboxenv
