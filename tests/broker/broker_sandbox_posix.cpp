#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "broker/broker_system.h"
#include "platform/utf.h"
#include "tests/broker/broker_sandbox.h"

namespace testing_support {

BrokerSandbox::BrokerSandbox() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vantrel-svc-XXXXXX").string();
  if (mkdtemp(pattern.data())) root_ = pattern;
  for (const char* folder : {"/data", "/tmp", "/scratch", "/home", "/home/Pictures"})
    mkdir((root_ + folder).c_str(), 0700);
  setenv("XDG_DATA_HOME", (root_ + "/data").c_str(), 1);
  setenv("TMPDIR", (root_ + "/tmp").c_str(), 1);
  if (const char* home = getenv("HOME")) savedHome_ = home;
  setenv("HOME", (root_ + "/home").c_str(), 1);
  tag_ = RandomHex8();
  key_ = u"Software\\Vantrel\\SvcTest" + tag_;
  appData_ = broker::sys::AppDataFolder();
  vantrel_ = Join(appData_, u"Vantrel" + tag_);
  temp_ = broker::sys::TempFolder();
  scratch_ = platform::Utf8ToUtf16(root_ + "/scratch");
  home_ = platform::Utf8ToUtf16(root_ + "/home");
  pictures_ = Join(home_, u"Pictures");
  hiddenInHome_ = Join(home_, u".local/share/bash-completion/completions");
  MakeFolder(hiddenInHome_);
}

BrokerSandbox::~BrokerSandbox() {
  unsetenv("XDG_DATA_HOME");
  unsetenv("TMPDIR");
  if (savedHome_) {
    setenv("HOME", savedHome_->c_str(), 1);
  } else {
    unsetenv("HOME");
  }
  std::error_code ignored;
  if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
}

std::u16string BrokerSandbox::Join(std::u16string_view folder, std::u16string_view name) {
  return std::u16string(folder) + u"/" + std::u16string(name);
}

std::u16string BrokerSandbox::TempFile(std::u16string_view name) {
  return Join(temp_, name);
}

bool IsReadOnly(std::u16string_view path) {
  struct stat status {};
  return stat(FsPath(path).c_str(), &status) == 0 && (status.st_mode & S_IWUSR) == 0;
}

bool SetReadOnly(std::u16string_view path) {
  return chmod(FsPath(path).c_str(), 0444) == 0;
}

bool MakeFileLink(std::u16string_view link, std::u16string_view target) {
  return symlink(FsPath(target).c_str(), FsPath(link).c_str()) == 0;
}

bool IsLink(std::u16string_view path) {
  struct stat status {};
  return lstat(FsPath(path).c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

}  // namespace testing_support
