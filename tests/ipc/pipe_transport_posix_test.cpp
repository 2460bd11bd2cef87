// What only the POSIX transport does: abstract socket names, peer users.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include "ipc/pipe_transport.h"
#include "tests/ipc/pipe_name.h"

namespace {

TEST(PipeTransportPosixTest, TheAddressIsTheWholePipeNameInUtf8) {
  const std::u16string name = testing_support::UniquePipeName(u"addr \u00e9");
  const ipc::PipeHandle server = ipc::CreateServerPipe(name);
  ASSERT_NE(server, ipc::kInvalidPipe);
  sockaddr_un address{};
  socklen_t size = sizeof address;
  ASSERT_EQ(getsockname(static_cast<int>(server), reinterpret_cast<sockaddr*>(&address), &size), 0);
  EXPECT_EQ(address.sun_path[0], '\0') << "abstract namespace";
  const std::string expected = "\\\\.\\pipe\\verilune test " + std::to_string(getpid()) + " addr \xc3\xa9";
  EXPECT_EQ(std::string(address.sun_path + 1, size - offsetof(sockaddr_un, sun_path) - 1), expected);
  ipc::ClosePipeHandle(server);
}

TEST(PipeTransportPosixTest, ANameTooLongCannotBeCreated) {
  const std::u16string longest = u"\\\\.\\pipe\\" + std::u16string(107 - 9, u'x');
  const ipc::PipeHandle fits = ipc::CreateServerPipe(longest);
  EXPECT_NE(fits, ipc::kInvalidPipe);
  ipc::ClosePipeHandle(fits);
  EXPECT_EQ(ipc::CreateServerPipe(longest + u"x"), ipc::kInvalidPipe);
  EXPECT_EQ(ipc::ConnectClientPipe(longest + u"x"), ipc::kInvalidPipe);
}

TEST(PipeTransportPosixTest, AnotherUsersPeerIsTurnedAwayAndTheWaitGoesOn) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to connect as another user";
  const std::u16string name = testing_support::UniquePipeName(u"foreign");
  const ipc::PipeHandle serverEnd = ipc::CreateServerPipe(name);
  ASSERT_NE(serverEnd, ipc::kInvalidPipe);
  ipc::PipeTransportWithMessagePump server;
  bool opened = false;
  std::thread acceptor([&] { opened = server.Open(serverEnd, true); });

  // The child connects as nobody (65534) and exits 0 when the server closes
  // its connection without a byte.
  const std::string utf8 = "\\\\.\\pipe\\verilune test " + std::to_string(getpid()) + " foreign";
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path + 1, utf8.data(), utf8.size());
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + utf8.size());
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) _exit(3);
    char byte;
    _exit(read(fd, &byte, 1) == 0 ? 0 : 4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the foreign peer saw its connection closed";

  ipc::PipeTransportWithMessagePump client;
  ASSERT_TRUE(client.Attach(ipc::ConnectClientPipe(name)));
  acceptor.join();
  EXPECT_TRUE(opened) << "our own user is accepted after the refusal";
  const std::uint8_t byte = 5;
  ASSERT_TRUE(client.Send(&byte, 1));
  EXPECT_EQ(server.Receive().size(), 1u);
  client.Close();
  server.Close();
}

TEST(PipeTransportPosixTest, TheNameStaysTakenWhileAPeerIsServed) {
  const std::u16string name = testing_support::UniquePipeName(u"served");
  const ipc::PipeHandle serverEnd = ipc::CreateServerPipe(name);
  ASSERT_NE(serverEnd, ipc::kInvalidPipe);
  ipc::PipeTransportWithMessagePump client;
  ASSERT_TRUE(client.Attach(ipc::ConnectClientPipe(name)));
  ipc::PipeTransportWithMessagePump server;
  ASSERT_TRUE(server.Open(serverEnd, true));
  EXPECT_EQ(ipc::CreateServerPipe(name), ipc::kInvalidPipe);
  server.Close();
  const ipc::PipeHandle again = ipc::CreateServerPipe(name);
  EXPECT_NE(again, ipc::kInvalidPipe) << "closing the served end frees the name";
  ipc::ClosePipeHandle(again);
  client.Close();
}

TEST(PipeTransportPosixTest, AServerOfAnotherUserIsNotTheBroker) {
  // Another user binds the name first, as a squatter would the broker's.
  const std::u16string name = testing_support::UniquePipeName(u"squatted");
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    const ipc::PipeHandle squatter = ipc::CreateServerPipe(name);
    const char byte = squatter == ipc::kInvalidPipe ? 'n' : 'y';
    if (write(ready[1], &byte, 1) != 1) _exit(3);
    pause();
    _exit(0);
  }
  close(ready[1]);
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  close(ready[0]);
  EXPECT_EQ(byte, 'y');
  const ipc::PipeHandle client = ipc::ConnectClientPipe(name);
  EXPECT_NE(client, ipc::kInvalidPipe) << "the name answers";
  EXPECT_FALSE(ipc::PipeServerIs(client, static_cast<std::uint32_t>(child))) << "but not as this user";
  ipc::ClosePipeHandle(client);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
}

}  // namespace
