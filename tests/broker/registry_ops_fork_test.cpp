#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "broker/registry_ops.h"
#include "tests/support/registry_fixture.h"

namespace broker::regops {
namespace {

constexpr int kProcesses = 4;
constexpr int kWritesEach = 150;
constexpr char16_t kKey[] = u"Software\\Vantrel\\Race";

std::u16string Ascii(const std::string& text) {
  return std::u16string(text.begin(), text.end());
}

// Each child waits at the barrier, then writes its own values and one value
// all of them share, into the same key of a hive no one has created yet, and
// reads its own values back while the others keep writing.
int WriteAsChild(int child, int barrier) {
  char go = 0;
  if (read(barrier, &go, 1) != 0) return 2;
  for (int i = 0; i < kWritesEach; ++i) {
    const std::u16string name = Ascii("p" + std::to_string(child) + "-" + std::to_string(i));
    if (!WriteDword(0, kKey, name, static_cast<uint32_t>(child * 1000 + i))) return 1;
    if (!WriteString(0, kKey, u"Shared", name)) return 1;
    uint32_t back = 0;
    if (!ReadDword(0, kKey, name, back) || back != static_cast<uint32_t>(child * 1000 + i)) return 1;
  }
  return 0;
}

TEST(RegistryOpsForkTest, ProcessesWritingTheSameKeyAtOnceLoseNothing) {
  testing_support::RegistrySandbox sandbox;
  int barrier[2];
  ASSERT_EQ(pipe(barrier), 0);
  std::vector<pid_t> children;
  for (int child = 0; child < kProcesses; ++child) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(barrier[1]);
      _exit(WriteAsChild(child, barrier[0]));
    }
    children.push_back(pid);
  }
  close(barrier[0]);
  close(barrier[1]);  // every child starts now
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }

  std::vector<NamedText> values;
  ASSERT_TRUE(EnumValues(0, kKey, values));
  EXPECT_EQ(values.size(), static_cast<size_t>(kProcesses * kWritesEach + 1));
  for (int child = 0; child < kProcesses; ++child) {
    for (int i = 0; i < kWritesEach; ++i) {
      uint32_t number = 0;
      ASSERT_TRUE(ReadDword(0, kKey, Ascii("p" + std::to_string(child) + "-" + std::to_string(i)), number));
      EXPECT_EQ(number, static_cast<uint32_t>(child * 1000 + i));
    }
  }
  std::u16string shared;
  ASSERT_TRUE(ReadString(0, kKey, u"Shared", shared));
  EXPECT_EQ(shared.substr(shared.find(u'-')), Ascii("-" + std::to_string(kWritesEach - 1)));
}

}  // namespace
}  // namespace broker::regops
