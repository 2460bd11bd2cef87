#include "tests/support/file_pdf_model.h"

#include <fstream>
#include <iterator>

#include "host/model/host_failure.h"

namespace fixtures {
namespace {

std::unique_ptr<MemoryNode> MarkedTrue() {
  std::vector<std::pair<std::string, std::unique_ptr<MemoryNode>>> entries;
  entries.emplace_back("Marked", MemoryNode::Boolean(true));
  return MemoryNode::Dict(std::move(entries));
}

std::shared_ptr<MemoryDocument> Document(std::unique_ptr<MemoryNode> root, std::optional<std::string> xmp) {
  auto doc = std::make_shared<MemoryDocument>();
  doc->root = std::move(root);
  doc->metadata = std::move(xmp);
  return doc;
}

std::string Packet(const std::string& attributes) {
  return "<x:xmpmeta><rdf:RDF><rdf:Description rdf:about=\"\" " + attributes + "/></rdf:RDF></x:xmpmeta>";
}

}  // namespace

void WriteFixtureFile(const std::filesystem::path& path, std::string_view kind) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << kind;
}

FilePdfModel::FilePdfModel() {
  AddKind(std::string(kTaggedUaA),
          Document(Catalog(MarkedTrue()),
                   Packet("pdfuaid:part=\"1\" pdfaid:part=\"2\" pdfaid:conformance=\"B\"")));
  AddKind(std::string(kTaggedOnly), Document(Catalog(MarkedTrue()), std::nullopt));
  AddKind(std::string(kUntagged), Document(Catalog(nullptr), std::nullopt));
  AddKind(std::string(kPdfAOnly),
          Document(Catalog(nullptr), Packet("pdfaid:part=\"1\" pdfaid:conformance=\"B\"")));
  AddKind(std::string(kDamaged), Document(MemoryNode::Damaged(), std::nullopt));
}

void FilePdfModel::AddKind(const std::string& kind, std::shared_ptr<MemoryDocument> doc) {
  kinds_[kind] = std::move(doc);
}

void FilePdfModel::RefuseWhen(std::function<bool(const std::string& path)> refused) {
  refused_ = std::move(refused);
}

void FilePdfModel::BeforeOpen(std::function<void(const std::string& path)> hook) {
  beforeOpen_ = std::move(hook);
}

std::unique_ptr<host::PdfDocument> FilePdfModel::Open(const std::string& path, bool repair) {
  if (beforeOpen_) beforeOpen_(path);
  opened_.push_back(path);
  if (refused_ && refused_(path)) throw host::HostFailure(kASErrFileOpen);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw host::HostFailure(kASErrFileOpen);
  const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (content == kPassword) throw host::HostFailure(kASErrNeedPassword);
  auto it = kinds_.find(content);
  if (it == kinds_.end()) throw host::HostFailure(kASErrBadPDF);
  // The in-memory model serves the document; its own path key is the kind.
  MemoryPdfModel one;
  one.Add(content, it->second);
  return one.Open(content, repair);
}

}  // namespace fixtures
