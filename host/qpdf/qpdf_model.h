// The host's PDF model over qpdf: documents open with repair, read through a
// block-caching input source, with qpdf's warnings silenced.
#ifndef HOST_QPDF_QPDF_MODEL_H_
#define HOST_QPDF_QPDF_MODEL_H_

#include <cstddef>
#include <limits>

#include "host/model/pdf_model.h"

namespace host {

struct MetadataLimits {
  // The decoded metadata a document reads at most.
  std::size_t bound = kMetadataBound;
  // What the decoded metadata may take before its allocation fails as it
  // would with the system's memory used up: a seam for tests.
  std::size_t memory = std::numeric_limits<std::size_t>::max();
};

class QpdfModel : public PdfModel {
 public:
  explicit QpdfModel(MetadataLimits limits = {}) : limits_(limits) {}

  std::unique_ptr<PdfDocument> Open(const std::string& path, bool repair) override;

 private:
  MetadataLimits limits_;
};

}  // namespace host

#endif  // HOST_QPDF_QPDF_MODEL_H_
