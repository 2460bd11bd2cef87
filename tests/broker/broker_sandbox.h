// A private world for one test of the broker's requests: its own registry
// key, application-data folder, temporary folder and a scratch folder.
#ifndef TESTS_BROKER_BROKER_SANDBOX_H_
#define TESTS_BROKER_BROKER_SANDBOX_H_

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/registry_fixture.h"

namespace testing_support {

// POSIX: fresh VANTREL_REGISTRY_DIR, XDG_DATA_HOME, TMPDIR and HOME under
// one folder, all removed again. Windows: the real registry and folders, with
// a test key, a "Vantrel<8 hex>" application-data folder, files in the
// temporary folder and folders in the profile and public folders that are all
// removed again.
class BrokerSandbox {
 public:
  BrokerSandbox();
  ~BrokerSandbox();
  BrokerSandbox(const BrokerSandbox&) = delete;
  BrokerSandbox& operator=(const BrokerSandbox&) = delete;

  // "Software\Vantrel\SvcTest<8 hex>", removed from both hives afterwards.
  const std::u16string& key() const { return key_; }
  // The broker's application-data folder.
  const std::u16string& appData() const { return appData_; }
  // "<application data><sep>Vantrel<8 hex>": this test's, not yet created.
  const std::u16string& vantrel() const { return vantrel_; }
  // The broker's temporary folder, present.
  const std::u16string& temp() const { return temp_; }
  // An absolute folder outside the others (home included), present.
  const std::u16string& scratch() const { return scratch_; }
  // The user's home folder as the broker sees it: POSIX this test's $HOME,
  // Windows the profile folder.
  const std::u16string& home() const { return home_; }
  // A folder of this test's inside the home folder, present: $HOME/Pictures
  // on POSIX, "VeriluneSvc<8 hex>" in the profile folder on Windows.
  const std::u16string& pictures() const { return pictures_; }
  // A hidden folder inside the home folder where programs find what they
  // run, present: POSIX $HOME/.local/share/bash-completion/completions (every
  // new shell sources it), Windows an "AppData" folder in pictures() with
  // the hidden attribute, as the profile's own has.
  const std::u16string& hiddenInHome() const { return hiddenInHome_; }

  // `folder`, the platform's separator, `name`.
  static std::u16string Join(std::u16string_view folder, std::u16string_view name);
  // A name in the temporary folder private to this test, removed afterwards.
  std::u16string TempFile(std::u16string_view name);

 private:
  RegistrySandbox registry_;
  std::u16string key_;
  std::u16string appData_;
  std::u16string vantrel_;
  std::u16string temp_;
  std::u16string scratch_;
  std::u16string home_;
  std::u16string pictures_;
  std::u16string hiddenInHome_;
  std::u16string tag_;
  std::string root_;
  std::optional<std::string> savedHome_;
  std::vector<std::u16string> tempFiles_;
};

std::filesystem::path FsPath(std::u16string_view path);

// Whole-file helpers on the paths the broker takes.
bool WriteWholeFile(std::u16string_view path, std::string_view bytes);
bool ReadWholeFile(std::u16string_view path, std::string& bytes);
bool FileExists(std::u16string_view path);
bool MakeFolder(std::u16string_view path);
// True when the file is read-only (Windows attribute; POSIX: owner cannot write).
bool IsReadOnly(std::u16string_view path);
bool SetReadOnly(std::u16string_view path);
// A symbolic link at `link` to the file `target`; false where the platform
// cannot make one (Wine, Windows without developer mode).
bool MakeFileLink(std::u16string_view link, std::u16string_view target);
// Whether `path` itself is a symbolic link.
bool IsLink(std::u16string_view path);

}  // namespace testing_support

#endif  // TESTS_BROKER_BROKER_SANDBOX_H_
