// The main dialog opened from a test as the menu command opens it, with its
// settings in a real registry store (the POSIX store, or Wine's registry),
// the stand-in host's tables and the scripted UI driver.
#ifndef TESTS_PLUGIN_SHELL_VERILUNE_DIALOG_FIXTURE_H_
#define TESTS_PLUGIN_SHELL_VERILUNE_DIALOG_FIXTURE_H_

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plugin/shell/verilune_dialog.h"
#include "tests/support/host_session.h"
#include "tests/support/memory_pdf_model.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/scripted_ui.h"

namespace testing_support {

class VeriluneDialogTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  static void ResetProcessState();

  // The module file is `fileName`; the settings key follows it.
  void UseModule(const std::string& fileName);

  std::string Key() const;
  std::u16string WideKey() const;

  void Store(const std::string& name, const std::string& text);
  void Store(const std::u16string& name, uint32_t value);
  // Whether any of the six values is stored.
  bool KeyExists();

  void OpenActiveDoc();

  // The source radios as shown: whether File, Folder, Current PDF is checked.
  std::vector<bool> Radios(const ShownDialog& shown) const;

  host::TableServer& server() { return session_->server(); }

  RegistrySandbox registry_;
  const std::string module_;
  fixtures::MemoryPdfModel model_;
  std::unique_ptr<fixtures::HostSession> session_;

 public:
  VeriluneDialogTest();
};

std::string Narrow(const std::u16string& text);

}  // namespace testing_support

#endif  // TESTS_PLUGIN_SHELL_VERILUNE_DIALOG_FIXTURE_H_
