// The pdf_check fuzz target's input forms, shared with its seed writer.
#ifndef FUZZ_PDF_CHECK_INPUT_H_
#define FUZZ_PDF_CHECK_INPUT_H_

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace pdfcheckinput {

inline bool IsXmpInput(std::string_view input) {
  return !input.empty() && input[0] == 'X';
}

// A one-page tagged PDF whose catalog's uncompressed metadata stream holds
// `packet`, with a cross-reference table that matches it.
inline std::string TaggedPdfWithMetadata(std::string_view packet) {
  std::string out = "%PDF-1.7\n";
  std::vector<size_t> offsets;
  auto object = [&](const std::string& body) {
    offsets.push_back(out.size());
    out += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
  };
  object("<< /Type /Catalog /Pages 2 0 R /MarkInfo << /Marked true >> /Metadata 4 0 R >>");
  object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << >> >>");
  object("<< /Type /Metadata /Subtype /XML /Length " + std::to_string(packet.size()) + " >>\nstream\n" +
         std::string(packet) + "\nendstream");
  const size_t xref = out.size();
  out += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char line[32];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    out += line;
  }
  out += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return out;
}

}  // namespace pdfcheckinput

#endif  // FUZZ_PDF_CHECK_INPUT_H_
