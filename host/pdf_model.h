// The host's PDF object model, as its table operations need it. A model opens
// documents by path; a document hands out Cos objects it owns until closed.
// Every failure is a thrown HostFailure.
#ifndef HOST_PDF_MODEL_H_
#define HOST_PDF_MODEL_H_

#include <memory>
#include <optional>
#include <string>

#include "platform/hostapi/host_types.h"

namespace host {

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
  // the document has no metadata stream.
  virtual std::optional<std::string> XmpPacket() = 0;
};

class PdfModel {
 public:
  virtual ~PdfModel() = default;
  // Fails with kASErrFileOpen, kASErrBadPDF or kASErrNeedPassword.
  virtual std::unique_ptr<PdfDocument> Open(const std::string& path, bool repair) = 0;
};

}  // namespace host

#endif  // HOST_PDF_MODEL_H_
