// A stand-in host serving its tables to this test program, set up the way the
// plug-in module is: the test program's own imported tables are filled by the
// plug-in's setup procedure.
#ifndef TESTS_SUPPORT_HOST_SESSION_H_
#define TESTS_SUPPORT_HOST_SESSION_H_

#include <string>

#include "host/model/pdf_model.h"
#include "host/tables/table_server.h"

namespace fixtures {

class HostSession {
 public:
  explicit HostSession(host::PdfModel& model);

  host::TableServer& server() { return server_; }
  // Whether the plug-in's setup accepted this host.
  bool ready() const { return ready_; }

  // Opens `path` as the plug-in does, through the host's tables. Host errors
  // raise.
  PDDoc Open(const std::string& path);

 private:
  host::TableServer server_;
  bool ready_;
};

}  // namespace fixtures

#endif  // TESTS_SUPPORT_HOST_SESSION_H_
