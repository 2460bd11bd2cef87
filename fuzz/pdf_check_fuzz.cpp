// Arbitrary bytes as a PDF file, opened and checked through the host's tables
// as the plug-in does: the host's qpdf model over the block input source, the
// XMP packet transcoded to 8-bit text, and the property lookup on it.
//
// An input starting with 'X' is an XMP packet instead: the rest becomes the
// metadata stream of an otherwise sound, tagged file, so the transcoding and
// the lookup see every byte pattern without qpdf's parser in the way.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz/pdf_check_input.h"
#include "host/qpdf/qpdf_model.h"
#include "host/tables/xmp_text.h"
#include "platform/hostapi/host_calls.h"
#include "plugin/doccheck/doccheck.h"
#include "tests/support/host_session.h"

namespace {

void WriteFile(const std::string& path, std::string_view bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) std::abort();
  if (std::fclose(file) != 0) std::abort();
}

// The answers must be among those the checks can give, whatever the file.
void CheckAnswers(PDDoc doc) {
  const bool tagged = doccheck::IsTagged(doc);
  const std::string ua = doccheck::PdfUaStatus(doc);
  const std::string a = doccheck::PdfAStatus(doc);
  if (!tagged && ua != "No") std::abort();
  if (ua != "No" && ua.rfind("PDF/UA", 0) != 0) std::abort();
  if (a != "No" && a.rfind("PDF/A-", 0) != 0) std::abort();
  if (doccheck::XmpText(doc).find('\0') != std::string::npos) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static host::QpdfModel model;
  static fixtures::HostSession session(model);
  static const std::string path =
      (std::filesystem::temp_directory_path() / ("pdf_check_fuzz." + std::to_string(getpid()) + ".pdf"))
          .string();
  if (!session.ready()) std::abort();

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (pdfcheckinput::IsXmpInput(input)) {
    const std::string_view packet = input.substr(1);
    if (host::XmpToEightBit(packet).find('\0') != std::string::npos) std::abort();
    WriteFile(path, pdfcheckinput::TaggedPdfWithMetadata(packet));
  } else {
    WriteFile(path, input);
  }

  PDDoc doc = nullptr;
  DURING
  doc = session.Open(path);
  CheckAnswers(doc);
  HANDLER
  END_HANDLER
  if (doc != nullptr) PDDocClose(doc);
  return 0;
}
