#include "host/document_open_observer.h"

#include "host/host_failure.h"

namespace host {
namespace {

class ObservedDocument : public PdfDocument {
 public:
  ObservedDocument(std::unique_ptr<PdfDocument> document, std::string path, DocumentOpenObserver& observer)
      : document_(std::move(document)), path_(std::move(path)), observer_(observer) {}
  ~ObservedDocument() override {
    document_.reset();
    observer_.DocumentClosed(path_);
  }
  CosNode* Root() override { return document_->Root(); }
  std::optional<std::string> XmpPacket() override { return document_->XmpPacket(); }

 private:
  std::unique_ptr<PdfDocument> document_;
  std::string path_;
  DocumentOpenObserver& observer_;
};

class ObservedModel : public PdfModel {
 public:
  ObservedModel(std::unique_ptr<PdfModel> model, DocumentOpenObserver& observer)
      : model_(std::move(model)), observer_(observer) {}
  std::unique_ptr<PdfDocument> Open(const std::string& path, bool repair) override {
    std::unique_ptr<PdfDocument> document;
    try {
      document = model_->Open(path, repair);
    } catch (const HostFailure& failure) {
      observer_.DocumentOpened(path, failure.code());
      throw;
    }
    observer_.DocumentOpened(path, kASErrNone);
    return std::make_unique<ObservedDocument>(std::move(document), path, observer_);
  }

 private:
  std::unique_ptr<PdfModel> model_;
  DocumentOpenObserver& observer_;
};

}  // namespace

std::string OpenFailureReason(ASErrorCode error) {
  switch (error) {
    case kASErrFileOpen:
      return "no such file, or it cannot be read";
    case kASErrNeedPassword:
      return "it needs a password";
    case kASErrBadPDF:
      return "not a PDF, or damaged beyond repair";
    default:
      return "host error " + std::to_string(error);
  }
}

std::unique_ptr<PdfModel> ObservePdfModel(std::unique_ptr<PdfModel> model, DocumentOpenObserver& observer) {
  return std::make_unique<ObservedModel>(std::move(model), observer);
}

}  // namespace host
