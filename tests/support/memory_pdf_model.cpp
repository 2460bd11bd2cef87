#include "tests/support/memory_pdf_model.h"

#include "host/model/host_failure.h"

namespace fixtures {
namespace {

class OpenMemoryDocument : public host::PdfDocument {
 public:
  explicit OpenMemoryDocument(std::shared_ptr<MemoryDocument> doc) : doc_(std::move(doc)) {}
  host::CosNode* Root() override { return doc_->root.get(); }
  std::optional<std::string> XmpPacket() override {
    ++doc_->metadataReads;
    if (doc_->metadataDamaged) throw host::HostFailure(kASErrBadObject);
    return doc_->metadata;
  }

 private:
  std::shared_ptr<MemoryDocument> doc_;
};

}  // namespace

std::unique_ptr<MemoryNode> MemoryNode::Null() {
  return std::unique_ptr<MemoryNode>(new MemoryNode());
}

std::unique_ptr<MemoryNode> MemoryNode::Boolean(bool value) {
  auto node = Null();
  node->type_ = CosBoolean;
  node->value_ = value;
  return node;
}

std::unique_ptr<MemoryNode> MemoryNode::Integer() {
  auto node = Null();
  node->type_ = CosInteger;
  return node;
}

std::unique_ptr<MemoryNode> MemoryNode::Name() {
  auto node = Null();
  node->type_ = CosName;
  return node;
}

std::unique_ptr<MemoryNode> MemoryNode::Array() {
  auto node = Null();
  node->type_ = CosArray;
  return node;
}

std::unique_ptr<MemoryNode> MemoryNode::Dict(
    std::vector<std::pair<std::string, std::unique_ptr<MemoryNode>>> entries) {
  auto node = Null();
  node->type_ = CosDict;
  for (auto& [key, value] : entries) node->entries_[key] = std::move(value);
  return node;
}

std::unique_ptr<MemoryNode> MemoryNode::Damaged() {
  auto node = Null();
  node->damaged_ = true;
  return node;
}

CosType MemoryNode::Type() {
  if (damaged_) throw host::HostFailure(kASErrBadObject);
  return type_;
}

bool MemoryNode::BooleanValue() {
  if (damaged_ || type_ != CosBoolean) throw host::HostFailure(kASErrBadObject);
  return value_;
}

host::CosNode* MemoryNode::DictGet(const std::string& key) {
  if (damaged_ || type_ != CosDict) throw host::HostFailure(kASErrBadObject);
  auto it = entries_.find(key);
  if (it != entries_.end()) return it->second.get();
  // A missing key reads as null; the node is kept so the handle stays valid.
  auto& missing = entries_[key];
  missing = Null();
  return missing.get();
}

void MemoryPdfModel::Add(const std::string& path, std::shared_ptr<MemoryDocument> doc) {
  docs_[path] = std::move(doc);
}

void MemoryPdfModel::AddFailure(const std::string& path, ASErrorCode code) {
  failures_[path] = code;
}

std::unique_ptr<host::PdfDocument> MemoryPdfModel::Open(const std::string& path, bool) {
  if (auto it = failures_.find(path); it != failures_.end()) throw host::HostFailure(it->second);
  auto it = docs_.find(path);
  if (it == docs_.end()) throw host::HostFailure(kASErrFileOpen);
  return std::make_unique<OpenMemoryDocument>(it->second);
}

std::unique_ptr<MemoryNode> Catalog(std::unique_ptr<MemoryNode> markInfo) {
  std::vector<std::pair<std::string, std::unique_ptr<MemoryNode>>> entries;
  entries.emplace_back("Type", MemoryNode::Name());
  if (markInfo) entries.emplace_back("MarkInfo", std::move(markInfo));
  return MemoryNode::Dict(std::move(entries));
}

}  // namespace fixtures
