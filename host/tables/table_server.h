// The host's side of the function tables: it builds one record per table,
// serves them by name and version, and implements their operations over a
// PDF model. Host operations catch every failure and report it through the
// caller's error slot.
#ifndef HOST_TABLES_TABLE_SERVER_H_
#define HOST_TABLES_TABLE_SERVER_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/model/pdf_model.h"
#include "host/tables/menu_bar.h"
#include "platform/hostapi/hft.h"
#include "platform/hostapi/hft_names.h"

namespace host {

class OpenJournal;

class TableServer {
 public:
  // One server serves at a time: host operations reach the current one.
  explicit TableServer(PdfModel& model);
  ~TableServer();
  TableServer(const TableServer&) = delete;
  TableServer& operator=(const TableServer&) = delete;

  // Which version of a table the host has; 0 withholds the table.
  void SetTableVersion(hostapi::TableId id, ASUns32 version);

  // Where PDDocOpen and PDDocClose record each document a plug-in opens;
  // null records nothing.
  void SetOpenJournal(OpenJournal* journal);

  // What SbxAppGetIsSandboxed answers.
  void SetSandboxed(bool sandboxed);

  // What SbxAppLaunchBroker does with the program's file name: answers a
  // pipe handle for the caller, or -1. Unset, every launch answers -1.
  using BrokerLauncher = std::function<int64_t(const std::u16string& exeName)>;
  void SetBrokerLauncher(BrokerLauncher launcher);

  // The setup data a module's setup procedure receives, for the host's
  // default extension or for `extension`.
  PISetupDataRec SetupData();
  PISetupDataRec SetupData(ExtensionID extension);

  // A new extension identifier, one per loaded module.
  ExtensionID NewExtension();

  // The procedure behind a callback made with ASCallbackCreate, and the
  // extension it was made for; null for anything else.
  ASProc CallbackProc(ASCallback callback) const;
  ExtensionID CallbackOwner(ASCallback callback) const;

  // The menu bar the AcroView table serves; absent, AVAppGetMenubar answers null.
  MenuBar& menus();
  void SetMenubarPresent(bool present);

  // Opens `path` through the PDF model as the frontmost document view, in
  // place of any earlier one. False when the model cannot open it; `error`
  // then receives the model's error code.
  bool OpenActiveDocument(const std::string& path, ASErrorCode* error = nullptr);
  // The active document as if new and never saved: it has no file.
  void ForgetActiveDocumentFile();
  void CloseActiveDocument();

  // Every ASExtensionMgrGetHFT request so far: table name and version asked.
  const std::vector<std::pair<std::string, ASUns32>>& Requests() const;

  // Host objects handed out and not yet released: paths, documents, texts,
  // memory blocks. The active document is the host's and not counted.
  std::size_t LiveObjects() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace host

#endif  // HOST_TABLES_TABLE_SERVER_H_
