#include <windows.h>

#include "broker/broker_system.h"
#include "tests/broker/broker_sandbox.h"

namespace testing_support {

namespace {

const wchar_t* W(const std::u16string& text) {
  return reinterpret_cast<const wchar_t*>(text.c_str());
}

}  // namespace

BrokerSandbox::BrokerSandbox() {
  tag_ = RandomHex8();
  key_ = u"Software\\Vantrel\\SvcTest" + tag_;
  appData_ = broker::sys::AppDataFolder();
  vantrel_ = Join(appData_, u"Vantrel" + tag_);
  temp_ = broker::sys::TempFolder();
  // A fresh prefix need not have it yet; it is the system's, so it stays.
  CreateDirectoryW(W(temp_), nullptr);
  wchar_t systemTemp[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH + 1, systemTemp);
  scratch_ = reinterpret_cast<const char16_t*>(systemTemp) + std::u16string(u"verilune-svc-") + tag_;
  MakeFolder(scratch_);
}

BrokerSandbox::~BrokerSandbox() {
  RemoveRawTree(0, key_);
  RemoveRawTree(1, key_);
  std::error_code ignored;
  for (const auto& file : tempFiles_) {
    SetFileAttributesW(W(file), FILE_ATTRIBUTE_NORMAL);
    std::filesystem::remove(FsPath(file), ignored);
  }
  for (const auto& folder : {vantrel_, scratch_}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(FsPath(folder), ignored)) {
      SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    std::filesystem::remove_all(FsPath(folder), ignored);
  }
}

std::u16string BrokerSandbox::Join(std::u16string_view folder, std::u16string_view name) {
  return std::u16string(folder) + u"\\" + std::u16string(name);
}

std::u16string BrokerSandbox::TempFile(std::u16string_view name) {
  std::u16string path = Join(temp_, u"svc" + tag_ + u"-" + std::u16string(name));
  tempFiles_.push_back(path);
  return path;
}

bool IsReadOnly(std::u16string_view path) {
  const DWORD attributes = GetFileAttributesW(W(std::u16string(path)));
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

bool SetReadOnly(std::u16string_view path) {
  return SetFileAttributesW(W(std::u16string(path)), FILE_ATTRIBUTE_READONLY) != FALSE;
}

}  // namespace testing_support
