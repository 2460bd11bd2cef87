// Hand-made PDF files from numbered object bodies, for files qpdf would not
// write: the cross-reference table matches whatever the bodies are.
#ifndef TESTS_SUPPORT_PDF_OBJECTS_H_
#define TESTS_SUPPORT_PDF_OBJECTS_H_

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace fixtures {

// Appends `bodies` to `out` as objects 1, 2, ...; their offsets.
inline std::vector<uint64_t> AppendObjects(std::string& out, const std::vector<std::string>& bodies) {
  std::vector<uint64_t> offsets;
  for (const std::string& body : bodies) {
    offsets.push_back(out.size());
    out += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
  }
  return offsets;
}

// A cross-reference table for objects at `offsets`, its trailer naming object
// 1 the catalog, and a startxref of `xref`, where the table goes.
inline std::string XrefAndTrailer(const std::vector<uint64_t>& offsets, uint64_t xref) {
  std::string out = "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
  for (uint64_t offset : offsets) {
    char line[32];
    std::snprintf(line, sizeof line, "%010llu 00000 n \n", static_cast<unsigned long long>(offset));
    out += line;
  }
  return out + "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
}

// A whole file of `bodies`, object 1 the catalog.
inline std::string PdfFromObjects(const std::vector<std::string>& bodies) {
  std::string out = "%PDF-1.7\n";
  const std::vector<uint64_t> offsets = AppendObjects(out, bodies);
  return out + XrefAndTrailer(offsets, out.size());
}

}  // namespace fixtures

#endif  // TESTS_SUPPORT_PDF_OBJECTS_H_
