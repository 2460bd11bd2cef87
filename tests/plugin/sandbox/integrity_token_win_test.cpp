#include <gtest/gtest.h>

#include "plugin/sandbox/integrity_token.h"

namespace sandboxenv {
namespace {

// Test processes run at medium integrity or above (Wine reports high), so the
// real token query must answer "not low".
TEST(IntegrityTokenWinTest, TestProcessIsNotLow) {
  EXPECT_FALSE(TokenIsLowIntegrity());
}

}  // namespace
}  // namespace sandboxenv
