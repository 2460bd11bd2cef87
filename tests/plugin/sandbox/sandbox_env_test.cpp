#include "plugin/sandbox/sandbox_env.h"

#include <gtest/gtest.h>

#include "plugin/sandbox/integrity_token.h"
#include "plugin/sandbox/sandbox_env_for_testing.h"

namespace sandboxenv {
namespace {

TEST(IntegrityRuleTest, BelowMediumIsLow) {
  struct Case {
    uint32_t rid;
    bool low;
  };
  for (const Case& c :
       {Case{0x0000, true}, Case{0x1000, true}, Case{0x1FFF, true}, Case{0x2000, false}, Case{0x2100, false},
        Case{0x3000, false}, Case{0x4000, false}, Case{0xFFFFFFFF, false}}) {
    EXPECT_EQ(IsBelowMedium(c.rid), c.low) << std::hex << c.rid;
  }
}

TEST(IsLowIntegrityTest, RunsTheTokenTestOnce) {
  test_hooks::ResetTokenState();
  const int before = test_hooks::TokenTestRuns();
  const bool first = IsLowIntegrity();
  for (int i = 0; i < 100; ++i) EXPECT_EQ(IsLowIntegrity(), first);
  EXPECT_EQ(test_hooks::TokenTestRuns(), before + 1);
  test_hooks::ResetTokenState();
}

TEST(IsLowIntegrityTest, FollowsTheCachedState) {
  test_hooks::SetTokenState(Low);
  EXPECT_TRUE(IsLowIntegrity());
  test_hooks::SetTokenState(NotLow);
  EXPECT_FALSE(IsLowIntegrity());
  test_hooks::ResetTokenState();
}

}  // namespace
}  // namespace sandboxenv
