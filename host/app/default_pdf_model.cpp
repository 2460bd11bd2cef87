#include "host/app/default_pdf_model.h"
#include "host/qpdf/qpdf_model.h"

namespace host {

std::unique_ptr<PdfModel> MakeDefaultPdfModel() {
  return std::make_unique<QpdfModel>();
}

}  // namespace host
