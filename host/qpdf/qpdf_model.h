// The host's PDF model over qpdf: documents open with repair, read through a
// block-caching input source, with qpdf's warnings silenced.
#ifndef HOST_QPDF_QPDF_MODEL_H_
#define HOST_QPDF_QPDF_MODEL_H_

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

#include "host/qpdf/block_file.h"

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

  // The largest file OpenAhead reads whole, into memory, before parsing.
  static constexpr uint64_t kWholeFileMost = uint64_t{8} << 20;

  // Opens as Open does, then reads what a document's checks read (the
  // catalog's /MarkInfo, in their order, then the metadata, kept for them),
  // so that another thread can take the document over ready. `stamp` is the
  // file as opened, set as soon as it is open: also when parsing fails;
  // `kept` the bytes of metadata the document holds for its checks.
  std::unique_ptr<PdfDocument> OpenAhead(const std::string& path, bool repair,
                                         std::optional<FileStamp>* stamp, uint64_t* kept) const;

 private:
  MetadataLimits limits_;
};

}  // namespace host

#endif  // HOST_QPDF_QPDF_MODEL_H_
