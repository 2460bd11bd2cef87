// Whether a document opened only after qpdf repaired it.
#include <gtest/gtest.h>

#include "host/qpdf/qpdf_model.h"
#include "tests/support/pdf_fixtures.h"
#include "tests/support/scoped_temp_folder.h"

namespace host {
namespace {

TEST(QpdfRepairedTest, OnlyADocumentRepairedOnOpenSaysSo) {
  testing_support::ScopedTempFolder temp;
  const std::filesystem::path whole = temp.path() / "whole.pdf";
  const std::filesystem::path broken = temp.path() / "broken-xref.pdf";
  fixtures::PdfSpec spec;
  spec.metadata = fixtures::XmpPacket("xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\" pdfaid:part=\"2\"");
  fixtures::WritePdf(whole, spec);
  fixtures::WritePdf(broken, spec);
  fixtures::BreakXrefOffset(broken);

  QpdfModel model;
  std::unique_ptr<PdfDocument> doc = model.Open(whole.string(), true);
  EXPECT_FALSE(doc->Repaired());
  doc = model.Open(broken.string(), true);
  EXPECT_TRUE(doc->Repaired());
  // Reading its metadata later does not change what its opening was.
  EXPECT_TRUE(doc->XmpPacket().has_value());
  EXPECT_TRUE(doc->Repaired());
}

}  // namespace
}  // namespace host
