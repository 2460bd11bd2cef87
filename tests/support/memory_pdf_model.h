// A PDF model held in memory, for running the host's tables where no PDF
// library is built (Windows) and for objects no real file would give.
#ifndef TESTS_SUPPORT_MEMORY_PDF_MODEL_H_
#define TESTS_SUPPORT_MEMORY_PDF_MODEL_H_

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/model/pdf_model.h"

namespace fixtures {

class MemoryNode : public host::CosNode {
 public:
  static std::unique_ptr<MemoryNode> Null();
  static std::unique_ptr<MemoryNode> Boolean(bool value);
  static std::unique_ptr<MemoryNode> Integer();
  static std::unique_ptr<MemoryNode> Name();
  static std::unique_ptr<MemoryNode> Array();
  static std::unique_ptr<MemoryNode> Dict(
      std::vector<std::pair<std::string, std::unique_ptr<MemoryNode>>> entries);
  // Every access fails with kASErrBadObject, like an object the host cannot read.
  static std::unique_ptr<MemoryNode> Damaged();

  CosType Type() override;
  bool BooleanValue() override;
  host::CosNode* DictGet(const std::string& key) override;

 private:
  CosType type_ = CosNull;
  bool value_ = false;
  bool damaged_ = false;
  std::map<std::string, std::unique_ptr<MemoryNode>> entries_;
};

struct MemoryDocument {
  std::unique_ptr<MemoryNode> root;  // the catalog
  std::optional<std::string> metadata;
  bool metadataDamaged = false;
  int metadataReads = 0;  // how often the host read the metadata, over every open
};

class MemoryPdfModel : public host::PdfModel {
 public:
  void Add(const std::string& path, std::shared_ptr<MemoryDocument> doc);
  // Opening `path` fails with `code`.
  void AddFailure(const std::string& path, ASErrorCode code);

  std::unique_ptr<host::PdfDocument> Open(const std::string& path, bool repair) override;

 private:
  std::map<std::string, std::shared_ptr<MemoryDocument>> docs_;
  std::map<std::string, ASErrorCode> failures_;
};

// A catalog whose MarkInfo is `markInfo` (none: no MarkInfo entry).
std::unique_ptr<MemoryNode> Catalog(std::unique_ptr<MemoryNode> markInfo);

}  // namespace fixtures

#endif  // TESTS_SUPPORT_MEMORY_PDF_MODEL_H_
