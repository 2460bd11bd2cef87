#include "host/default_pdf_model.h"
#include "host/host_failure.h"

namespace host {
namespace {

// The Windows build of the stand-in host has no PDF library: every open
// fails as a host error, like a document the host cannot read.
class NoPdfModel : public PdfModel {
 public:
  std::unique_ptr<PdfDocument> Open(const std::string&, bool) override { throw HostFailure(kASErrNoModel); }
};

}  // namespace

std::unique_ptr<PdfModel> MakeDefaultPdfModel() {
  return std::make_unique<NoPdfModel>();
}

}  // namespace host
