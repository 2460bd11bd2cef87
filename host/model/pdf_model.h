// The host's PDF object model, as its table operations need it. A model opens
// documents by path; a document hands out Cos objects it owns until closed.
// Every failure is a thrown HostFailure.
#ifndef HOST_MODEL_PDF_MODEL_H_
#define HOST_MODEL_PDF_MODEL_H_

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/hostapi/host_types.h"

namespace host {

// The most of a document's decoded metadata the host reads: a small file can
// inflate to gigabytes, and a packet that large is no description of it.
inline constexpr std::size_t kMetadataBound = std::size_t{64} << 20;

class CosNode {
 public:
  virtual ~CosNode() = default;
  virtual CosType Type() = 0;
  // Fails with kASErrBadObject unless the node is a boolean.
  virtual bool BooleanValue() = 0;
  // `key` without its slash. A missing key gives a node of type CosNull; a
  // node that is no dictionary fails with kASErrBadObject.
  virtual CosNode* DictGet(const std::string& key) = 0;
};

class PdfDocument {
 public:
  virtual ~PdfDocument() = default;
  virtual CosNode* Root() = 0;
  // The catalog's metadata stream, decoded as far as it decodes; none when
  // the document has no metadata stream. Past the model's bound, or when
  // memory runs out, fails with kASErrNoMemory and a reason: the document
  // cannot be examined, rather than described without its metadata.
  virtual std::optional<std::string> XmpPacket() = 0;
  // The PDF library had to repair the file to open it.
  virtual bool Repaired() { return false; }
};

class PdfModel {
 public:
  virtual ~PdfModel() = default;
  // Fails with kASErrFileOpen, kASErrBadPDF or kASErrNeedPassword.
  virtual std::unique_ptr<PdfDocument> Open(const std::string& path, bool repair) = 0;
};

}  // namespace host

#endif  // HOST_MODEL_PDF_MODEL_H_
