/*
 * Sets up and tears down the dialog tests. Each instance gets a module name with a random suffix,
 * and the settings key is built from that name, so every test writes to its own key. SetUp clears
 * the process-wide sandbox, broker and diagnostic hooks, registers an active document in the model
 * and starts a host session. It then points the module file at module_ + ".api". TearDown releases
 * the session, clears the module name and the hooks, and removes the key tree, including any
 * values a test wrote.
 */
#include "tests/plugin/shell/verilune_dialog_fixture.h"

#include "platform/ansi_text.h"
#include "platform/ui/app_for_testing.h"
#include "plugin/diag/sandbox_diag_for_testing.h"
#include "plugin/sandbox/broker_client_for_testing.h"
#include "plugin/sandbox/brokered_ops.h"
#include "plugin/sandbox/sandbox_env_for_testing.h"

namespace testing_support {
namespace {

// As the module's application object: the registry key word set in the
// constructor, before the application has a name.
class TestApp : public CWinApp {
 public:
  // The key word has to be set during static construction of theApp, before the application has a
  // name.
  TestApp() { SetRegistryKey("Vantrel"); }
};
TestApp theApp;

constexpr char kActiveDoc[] = "/docs/active.pdf";
// This order fixes the order of Radios' result: File, Folder, Current PDF.
constexpr int kRadios[] = {IDC_RADIO_FILE, IDC_RADIO_FOLDER, IDC_RADIO_CURRENT_PDF};

}  // namespace

// Copies each UTF-16 unit into one char, so only ASCII text comes through unchanged.
std::string Narrow(const std::u16string& text) {
  return std::string(text.begin(), text.end());
}

VeriluneDialogTest::VeriluneDialogTest() : module_("VeriluneTest-" + Narrow(RandomHex8())) {}

void VeriluneDialogTest::SetUp() {
  ResetProcessState();
  // Every test starts unsandboxed; the sandbox test sets Low itself.
  sandboxenv::test_hooks::SetTokenState(sandboxenv::NotLow);
  // The document is only registered here; it becomes active when a test calls OpenActiveDoc.
  model_.Add(kActiveDoc, std::make_shared<fixtures::MemoryDocument>(
                             fixtures::MemoryDocument{fixtures::Catalog(nullptr), std::nullopt, false}));
  session_ = std::make_unique<fixtures::HostSession>(model_);
  ASSERT_TRUE(session_->ready());
  UseModule(module_ + ".api");
}

void VeriluneDialogTest::TearDown() {
  // The session goes first, while the hooks it may use are still set.
  session_.reset();
  ui::testing::RenameModule(nullptr);
  ResetProcessState();
  // Removes the .INI key, which is the parent of Key(), so values a test wrote under it go too.
  RemoveRawTree(0, platform::AnsiToWide("Software\\Vantrel\\" + module_ + ".INI"));
}

void VeriluneDialogTest::ResetProcessState() {
  sandboxenv::test_hooks::Reset();
  sandboxbroker::test_hooks::Reset();
  sandboxdiag::test_hooks::Reset();
}

void VeriluneDialogTest::UseModule(const std::string& fileName) {
  ui::testing::RenameModule(("/opt/host/plug_ins/" + fileName).c_str());
}

std::string VeriluneDialogTest::Key() const {
  return "Software\\Vantrel\\" + module_ + ".INI\\Verilune";
}

std::u16string VeriluneDialogTest::WideKey() const {
  return platform::AnsiToWide(Key());
}

// Text values are written with the narrow key and DWORD values with the wide key, both through the
// brokered operations.
void VeriluneDialogTest::Store(const std::string& name, const std::string& text) {
  ASSERT_TRUE(sandboxbroker::RegWriteString(Key(), name, text));
}

void VeriluneDialogTest::Store(const std::u16string& name, uint32_t value) {
  ASSERT_TRUE(sandboxbroker::RegWriteDword(WideKey(), name, value));
}

// Looks up each of the six value names one by one, so the check only turns true once a value has
// actually been written.
bool VeriluneDialogTest::KeyExists() {
  uint32_t type = 0;
  std::string bytes;
  for (const char16_t* name : {u"FilePath", u"FolderPath", u"IncludeSubfolders", u"OpenInExcel",
                               u"ShowInAlert", u"SelectedOption"}) {
    if (GetRawValue(0, WideKey(), name, &type, &bytes)) return true;
  }
  return false;
}

void VeriluneDialogTest::OpenActiveDoc() {
  ASSERT_TRUE(session_->server().OpenActiveDocument(kActiveDoc));
}

std::vector<bool> VeriluneDialogTest::Radios(const ShownDialog& shown) const {
  std::vector<bool> checked;
  for (int id : kRadios) checked.push_back(shown.Control(id).checked);
  return checked;
}

}  // namespace testing_support
