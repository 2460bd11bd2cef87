#include <windows.h>

#include <shlobj.h>

#include "broker/broker_system.h"
#include "tests/broker/broker_sandbox.h"

namespace testing_support {

namespace {

const wchar_t* W(const std::u16string& text) {
  return reinterpret_cast<const wchar_t*>(text.c_str());
}

std::u16string KnownFolder(int csidl) {
  wchar_t path[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path))) return {};
  return std::u16string(reinterpret_cast<const char16_t*>(path));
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
  // The system's temporary folder lies in the profile; the public documents
  // are outside it and every other folder the broker knows.
  scratch_ = Join(KnownFolder(CSIDL_COMMON_DOCUMENTS), u"verilune-svc-" + tag_);
  MakeFolder(scratch_);
  home_ = KnownFolder(CSIDL_PROFILE);
  pictures_ = Join(home_, u"VeriluneSvc" + tag_);
  MakeFolder(pictures_);
  // As AppData is: hidden by its attribute, not its name.
  hiddenInHome_ = Join(pictures_, u"AppData");
  MakeFolder(hiddenInHome_);
  SetFileAttributesW(W(hiddenInHome_), FILE_ATTRIBUTE_HIDDEN);
}

BrokerSandbox::~BrokerSandbox() {
  RemoveRawTree(0, key_);
  RemoveRawTree(1, key_);
  std::error_code ignored;
  for (const auto& file : tempFiles_) {
    SetFileAttributesW(W(file), FILE_ATTRIBUTE_NORMAL);
    std::filesystem::remove(FsPath(file), ignored);
  }
  for (const auto& folder : {vantrel_, scratch_, pictures_}) {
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

// Wine's CreateSymbolicLinkW reports success and makes nothing, and Windows
// without developer mode refuses: what was made is looked at.
bool MakeFileLink(std::u16string_view link, std::u16string_view target) {
  return CreateSymbolicLinkW(W(std::u16string(link)), W(std::u16string(target)),
                             SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) != FALSE &&
         IsLink(link);
}

bool IsLink(std::u16string_view path) {
  const DWORD attributes = GetFileAttributesW(W(std::u16string(path)));
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

}  // namespace testing_support
