// Message 3 on Windows: a fresh pipe whose server end lands in the named process.
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/ipc/handoff_request.h"

namespace {

TEST(HandoffWinTest, OwnProcessReceivesTheServerEndOfAFreshPipe) {
  const auto first = testing_support::AskForHandle(GetCurrentProcessId());
  const auto second = testing_support::AskForHandle(GetCurrentProcessId());
  for (const auto& reply : {first, second}) {
    EXPECT_EQ(reply.loopResult, ipc::ResultReadFailed);
    EXPECT_EQ(reply.id, ipc::MsgGetHandleReply);
    ASSERT_EQ(reply.count, 2);
    EXPECT_EQ(reply.error, 0);
    ASSERT_NE(reply.handle, -1);
    const HANDLE pipe = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(reply.handle));
    EXPECT_EQ(GetFileType(pipe), static_cast<DWORD>(FILE_TYPE_PIPE));
    // The broker holds the client end: what it would write arrives at ours.
    DWORD flags = 0;
    EXPECT_TRUE(GetNamedPipeInfo(pipe, &flags, nullptr, nullptr, nullptr));
    EXPECT_TRUE(flags & PIPE_SERVER_END);
  }
  EXPECT_NE(first.handle, second.handle) << "each request makes its own pipe";
  ipc::broker_form::SbxPISDKGetHandleToPluginIPCChannelSvc::CloseBrokerEnd();
  CloseHandle(reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(first.handle)));
  CloseHandle(reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(second.handle)));
}

TEST(HandoffWinTest, AProcessThatDoesNotExistGetsErrorZeroAndNoHandle) {
  const auto reply = testing_support::AskForHandle(0xfffffffdu);
  ASSERT_EQ(reply.count, 2);
  EXPECT_EQ(reply.error, 0);
  EXPECT_EQ(reply.handle, -1);
}

}  // namespace
