/*
 * Helpers the document-check benchmarks share. GeneratePdfs writes fixture PDFs that mix tagging,
 * metadata and storage traits. PdfFiles lists a folder's PDFs as sorted UTF-8 paths.
 * CheckThroughTables opens each file through a host session over a qpdf model and adds up the
 * positive answers of the three checks.
 */
#include "bench/doccheck_tables.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "host/qpdf/qpdf_model.h"
#include "platform/hostapi/host_calls.h"
#include "plugin/doccheck/doccheck.h"
#include "tests/support/host_session.h"
#include "tests/support/pdf_fixtures.h"
#include "tests/support/utf8_path.h"

namespace bench {

namespace fs = std::filesystem;

void GeneratePdfs(const fs::path& dir, int count) {
  using fixtures::MarkInfo;
  using fixtures::XmpPacket;
  fs::create_directories(dir);
  const std::string ids[] = {
      "",
      "pdfaid:part=\"2\" pdfaid:conformance=\"B\"",
      "pdfuaid:part=\"1\" pdfaid:part=\"2\" pdfaid:conformance=\"A\"",
      "pdfaid:part=\"4\"",
  };
  for (int i = 0; i < count; ++i) {
    fixtures::PdfSpec spec;
    // The traits repeat every 3, 5, 2 and 4 files, so their combinations vary; i = 7 is marked
    // true, has part-4 metadata, no Flate and no object streams.
    spec.markInfo = i % 3 == 0   ? MarkInfo::kMissing
                    : i % 3 == 1 ? MarkInfo::kMarkedTrue
                                 : MarkInfo::kMarkedFalse;
    if (i % 5 != 0) spec.metadata = XmpPacket(ids[i % 4]);
    spec.flateMetadata = i % 2 == 0;
    spec.objectStreams = i % 4 == 1;
    char name[32];
    // Six-digit zero padding makes the sorted order the numeric order.
    std::snprintf(name, sizeof name, "doc%06d.pdf", i);
    fixtures::WritePdf(dir / name, spec);
  }
}

std::vector<std::string> PdfFiles(const fs::path& dir) {
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() == ".pdf") files.push_back(testing_support::Utf8FromPath(entry.path()));
  }
  // The sort gives a fixed order, since directory iteration order is unspecified.
  std::sort(files.begin(), files.end());
  return files;
}

size_t CheckThroughTables(const std::vector<std::string>& files) {
  // One model and one session serve the whole list in each call.
  host::QpdfModel model;
  fixtures::HostSession session(model);
  if (!session.ready()) {
    std::fprintf(stderr, "setup refused\n");
    std::exit(1);
  }
  size_t identified = 0;
  for (const std::string& file : files) {
    PDDoc doc = nullptr;
    // An error raised while opening or checking skips that file's remaining checks; a document
    // that did open is still closed below.
    DURING
    doc = session.Open(file);
    identified += doccheck::IsTagged(doc) ? 1 : 0;
    identified += doccheck::PdfUaStatus(doc) != "No" ? 1 : 0;
    identified += doccheck::PdfAStatus(doc) != "No" ? 1 : 0;
    HANDLER
    END_HANDLER
    if (doc != nullptr) PDDocClose(doc);
  }
  return identified;
}

}  // namespace bench
