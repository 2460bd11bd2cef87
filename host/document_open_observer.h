// The host's record of every document it opens: a subscriber hears of each
// open (with its outcome) and each close, whoever asked for them.
//
// A seam for the reports; it keeps no record itself.
#ifndef HOST_DOCUMENT_OPEN_OBSERVER_H_
#define HOST_DOCUMENT_OPEN_OBSERVER_H_

#include <memory>
#include <string>

#include "host/pdf_model.h"

namespace host {

class DocumentOpenObserver {
 public:
  virtual ~DocumentOpenObserver() = default;
  // `error` is kASErrNone when the document opened.
  virtual void DocumentOpened(const std::string& path, ASErrorCode error) = 0;
  virtual void DocumentClosed(const std::string& path) = 0;
};

// The host's words for why a document did not open.
std::string OpenFailureReason(ASErrorCode error);

// `model`, with every open and close told to `observer`, which outlives it.
std::unique_ptr<PdfModel> ObservePdfModel(std::unique_ptr<PdfModel> model, DocumentOpenObserver& observer);

}  // namespace host

#endif  // HOST_DOCUMENT_OPEN_OBSERVER_H_
