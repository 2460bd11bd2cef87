#include <gtest/gtest.h>

#include "tests/support/child_process.h"

namespace {

TEST(BrokerProgramTest, NoArgumentsExitsWithOne) {
  EXPECT_EQ(testing_support::RunChild(testing_support::ProgramPath("VantrelBroker"), {}), 1);
}

TEST(BrokerProgramTest, MarkersInTheWrongOrderExitWithOne) {
  EXPECT_EQ(testing_support::RunChild(testing_support::ProgramPath("VantrelBroker"), {"--proc=1", "--ipc=x"}),
            1);
}

}  // namespace
