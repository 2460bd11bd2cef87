// The stand-in host as an application: its PDF model and tables, the
// plug-ins loaded from its plug-ins folder, the sandbox it may run them in,
// the active document, and the menu commands it can choose.
#ifndef HOST_APP_HOST_APPLICATION_H_
#define HOST_APP_HOST_APPLICATION_H_

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/app/plugin_host.h"
#include "host/app/run_request.h"
#include "host/model/open_journal.h"
#include "host/model/pdf_model.h"
#include "host/qpdf/parse_ahead.h"
#include "host/tables/table_server.h"

namespace host {

struct HostSettings {
  std::filesystem::path pluginsFolder;
  // Runs the plug-ins sandboxed: low integrity and a host that says so.
  bool protectedMode = false;
  // The product's own folder the broker program is started from.
  std::filesystem::path brokerFolder;
  // Threads that check, the plug-in's included: beyond one, the host parses
  // the next files of a folder or list run ahead of the plug-in.
  unsigned jobs = 1;
};

class HostApplication {
 public:
  // Sets the process up for the plug-ins (before any is loaded) and builds
  // the tables; nothing is loaded yet.
  explicit HostApplication(const HostSettings& settings);
  ~HostApplication();

  TableServer& server() { return *server_; }
  PluginHost& plugins() { return *plugins_; }
  // Every document the plug-ins open by path, as it settles.
  OpenJournal& opens() { return opens_; }

  // Loads and initialises every module of the plug-ins folder. Each module
  // that failed adds a line naming it to `problems`.
  void LoadPlugins(std::vector<std::string>* problems);

  // Opens `path` as the frontmost document; false with `error` when the
  // host cannot open it.
  bool OpenDocument(const std::string& path, std::string* error);

  // The run about to start, parsed ahead when the host has threads for it:
  // a folder's walk, or the files of `only` when the folder is walked for
  // those alone. A single file and the active document are opened as asked.
  void ParseAhead(const RunSourceChoice& run, bool recursive,
                  std::shared_ptr<const std::vector<std::string>> only);
  // Stops parsing ahead and joins the threads that did.
  void EndParseAhead();

  // Chooses the menu command named `name` (the `which`-th of that name in
  // menu order), as a click on it would; false when there is no such item
  // or it has nothing to execute.
  bool ChooseCommand(const std::string& name, size_t which = 0);

 private:
  OpenJournal opens_;
  std::unique_ptr<PdfModel> model_;
  ParseAheadModel* parseAhead_ = nullptr;  // the model, when it parses ahead
  std::unique_ptr<TableServer> server_;
  std::unique_ptr<PluginHost> plugins_;
  std::filesystem::path pluginsFolder_;
};

}  // namespace host

#endif  // HOST_APP_HOST_APPLICATION_H_
