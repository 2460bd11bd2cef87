// The host's PDF model over qpdf: documents open with repair, read through a
// block-caching input source, with qpdf's warnings silenced.
#ifndef HOST_QPDF_QPDF_MODEL_H_
#define HOST_QPDF_QPDF_MODEL_H_

#include "host/pdf_model.h"

namespace host {

class QpdfModel : public PdfModel {
 public:
  std::unique_ptr<PdfDocument> Open(const std::string& path, bool repair) override;
};

}  // namespace host

#endif  // HOST_QPDF_QPDF_MODEL_H_
