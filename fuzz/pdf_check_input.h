// The pdf_check fuzz target's input forms, shared with its seed writer.
#ifndef FUZZ_PDF_CHECK_INPUT_H_
#define FUZZ_PDF_CHECK_INPUT_H_

#include <string>
#include <string_view>

#include "tests/support/pdf_objects.h"

namespace pdfcheckinput {

inline bool IsXmpInput(std::string_view input) {
  return !input.empty() && input[0] == 'X';
}

// A one-page tagged PDF whose catalog's uncompressed metadata stream holds
// `packet`, with a cross-reference table that matches it.
inline std::string TaggedPdfWithMetadata(std::string_view packet) {
  return fixtures::PdfFromObjects({
      "<< /Type /Catalog /Pages 2 0 R /MarkInfo << /Marked true >> /Metadata 4 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << >> >>",
      "<< /Type /Metadata /Subtype /XML /Length " + std::to_string(packet.size()) + " >>\nstream\n" +
          std::string(packet) + "\nendstream",
  });
}

}  // namespace pdfcheckinput

#endif  // FUZZ_PDF_CHECK_INPUT_H_
