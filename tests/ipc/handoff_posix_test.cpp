// Message 3 on POSIX: no pipe can be placed in another process by number, so
// the answer is error 50 (not supported) with the invalid handle.
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/ipc/handoff_request.h"

namespace {

TEST(HandoffPosixTest, AnswersNotSupportedWithTheInvalidHandle) {
  for (std::uint32_t pid : {static_cast<std::uint32_t>(getpid()), 0xfffffffdu}) {
    const auto reply = testing_support::AskForHandle(pid);
    EXPECT_EQ(reply.loopResult, ipc::ResultReadFailed) << "the loop keeps serving until the peer closes";
    EXPECT_EQ(reply.id, ipc::MsgGetHandleReply);
    ASSERT_EQ(reply.count, 2);
    EXPECT_EQ(reply.error, 50);
    EXPECT_EQ(reply.handle, -1);
    EXPECT_EQ(reply.handleType, ipc::TypeHandle);
  }
}

}  // namespace
