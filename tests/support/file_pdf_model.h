// A PDF model that reads real files but keeps the documents in memory: a
// fixture file's content names which document it is. Missing, unreadable and
// vanished files fail as they would with any PDF library, in both lanes.
#ifndef TESTS_SUPPORT_FILE_PDF_MODEL_H_
#define TESTS_SUPPORT_FILE_PDF_MODEL_H_

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/model/pdf_model.h"
#include "tests/support/memory_pdf_model.h"

namespace fixtures {

// The kinds every FilePdfModel knows.
inline constexpr std::string_view kTaggedUaA = "tagged-ua1-a2b";  // Yes, PDF/UA-1, PDF/A-2b
inline constexpr std::string_view kTaggedOnly = "tagged";         // Yes, No, No
inline constexpr std::string_view kUntagged = "untagged";         // No, No, No
inline constexpr std::string_view kPdfAOnly = "pdfa-1b";          // No, No, PDF/A-1b
inline constexpr std::string_view kPassword = "password";         // needs a password: does not open
inline constexpr std::string_view kDamaged = "damaged";           // opens; its catalog raises

// Writes a fixture file whose content is `kind`.
void WriteFixtureFile(const std::filesystem::path& path, std::string_view kind);

class FilePdfModel : public host::PdfModel {
 public:
  FilePdfModel();

  void AddKind(const std::string& kind, std::shared_ptr<MemoryDocument> doc);

  // Paths for which the open is refused as the sandbox would (kASErrFileOpen)
  // however readable the file is.
  void RefuseWhen(std::function<bool(const std::string& path)> refused);

  // Runs before each open, with the path asked for (to change the folder
  // mid-run, for instance).
  void BeforeOpen(std::function<void(const std::string& path)> hook);

  // Every path the host was asked to open, in order.
  const std::vector<std::string>& Opened() const { return opened_; }

  std::unique_ptr<host::PdfDocument> Open(const std::string& path, bool repair) override;

 private:
  std::map<std::string, std::shared_ptr<MemoryDocument>> kinds_;
  std::function<bool(const std::string&)> refused_;
  std::function<void(const std::string&)> beforeOpen_;
  std::vector<std::string> opened_;
};

}  // namespace fixtures

#endif  // TESTS_SUPPORT_FILE_PDF_MODEL_H_
