#include "host/app/host_application.h"

#include "host/app/default_pdf_model.h"
#include "host/app/install_layout.h"
#include "host/app/process_env.h"
#include "host/confine/confinement.h"

namespace host {

HostApplication::HostApplication(const HostSettings& settings) : pluginsFolder_(settings.pluginsFolder) {
  if (settings.jobs > 1) {
    // The plug-in's thread checks too: the others parse.
    auto parseAhead = std::make_unique<ParseAheadModel>(settings.jobs - 1);
    parseAhead_ = parseAhead.get();
    model_ = std::move(parseAhead);
  } else {
    model_ = MakeDefaultPdfModel();
  }
  if (settings.protectedMode) {
    // The plug-in asks its process token; on POSIX the host states the
    // level there, before any module can ask.
    SetProcessVariable("VANTREL_INTEGRITY_RID", "1000");
  }
  server_ = std::make_unique<TableServer>(*model_);
  server_->SetSandboxed(settings.protectedMode);
  // A sandboxed plug-in retries a file it cannot open from a temporary copy.
  opens_.SetExpectCopies(settings.protectedMode);
  server_->SetOpenJournal(&opens_);
  server_->SetBrokerLauncher([folder = settings.brokerFolder](const std::u16string& exeName) -> int64_t {
    const std::optional<std::filesystem::path> program = FindBrokerProgram(exeName, folder);
    return program ? LaunchBrokerOutside(*program) : -1;
  });
  plugins_ = std::make_unique<PluginHost>(*server_);
}

HostApplication::~HostApplication() {
  EndParseAhead();
  // Modules go before the tables they hold, the active document with them.
  plugins_.reset();
  server_->CloseActiveDocument();
}

void HostApplication::LoadPlugins(std::vector<std::string>* problems) {
  plugins_->LoadFolder(pluginsFolder_, problems);
}

bool HostApplication::OpenDocument(const std::string& path, std::string* error) {
  ASErrorCode code = kASErrNone;
  if (server_->OpenActiveDocument(path, &code)) return true;
  *error = "cannot open '" + path + "': " + OpenFailureReason(code);
  return false;
}

void HostApplication::ParseAhead(const RunSourceChoice& run, bool recursive,
                                 std::shared_ptr<const std::vector<std::string>> only) {
  if (parseAhead_ == nullptr) return;
  if (only != nullptr) {
    parseAhead_->Begin(ListFeed(std::move(only)));
  } else if (run.source == RunSource::kFolder && !run.path.empty()) {
    parseAhead_->Begin(FolderFeed(run.path, recursive));
  } else {
    parseAhead_->End();
  }
}

void HostApplication::EndParseAhead() {
  if (parseAhead_ != nullptr) parseAhead_->End();
}

bool HostApplication::ChooseCommand(const std::string& name, size_t which) {
  const std::vector<AVMenuItem> items = server_->menus().FindItems(name);
  if (which >= items.size() || items[which]->execute == nullptr) return false;
  auto execute = reinterpret_cast<AVExecuteProc>(server_->CallbackProc(items[which]->execute));
  if (execute == nullptr) return false;
  execute(items[which]->clientData);
  return true;
}

}  // namespace host
