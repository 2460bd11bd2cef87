// The PDF model this host build opens documents with.
#ifndef HOST_APP_DEFAULT_PDF_MODEL_H_
#define HOST_APP_DEFAULT_PDF_MODEL_H_

#include <memory>

#include "host/model/pdf_model.h"

namespace host {

std::unique_ptr<PdfModel> MakeDefaultPdfModel();

}  // namespace host

#endif  // HOST_APP_DEFAULT_PDF_MODEL_H_
