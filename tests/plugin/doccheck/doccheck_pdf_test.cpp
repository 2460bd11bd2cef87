// The checks through the host's tables on real PDF files read by its qpdf
// model; the files are written by qpdf when the suite starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "host/qpdf/qpdf_model.h"
#include "platform/hostapi/host_calls.h"
#include "plugin/doccheck/doccheck.h"
#include "tests/support/host_session.h"
#include "tests/support/pdf_fixtures.h"
#include "tests/support/scoped_temp_folder.h"
#include "tests/support/utf8_path.h"

namespace doccheck {
namespace {

namespace fs = std::filesystem;
using fixtures::MarkInfo;
using fixtures::PdfSpec;
using fixtures::XmpPacket;
using testing_support::PathFromUtf8;

// A name with Latin, Greek and CJK letters: on Windows it opens only if the
// path stays UTF-8 up to the wide Win32 call.
constexpr char kNonAsciiName[] = "r\xC3\xA9sum\xC3\xA9 \xCE\xB1\xCE\xB2 \xE6\x96\x87\xE6\x9B\xB8.pdf";

// A packet long enough that half of its compressed bytes still hold the
// identification attributes, which come first.
std::string LongPacket() {
  std::string body = "   <dc:description>";
  for (int i = 0; i < 400; ++i) body += std::to_string(i * 7919 % 1000) + " ";
  body += "</dc:description>";
  // The packet's attributes, which come first, declare PDF/A-1b; the 400 numbers i * 7919 % 1000
  // (1 gives 919, 2 gives 838) vary enough that the compressed stream stays long, so cutting it
  // still leaves the attributes decodable.
  return XmpPacket("pdfaid:part=\"1\" pdfaid:conformance=\"B\"", body);
}

PdfSpec Spec(MarkInfo markInfo, std::optional<std::string> metadata = std::nullopt) {
  PdfSpec spec;
  spec.markInfo = markInfo;
  spec.metadata = std::move(metadata);
  return spec;
}

struct Expected {
  std::string file;
  bool tagged;
  std::string ua;
  std::string a;
};

class DocCheckPdfTest : public ::testing::Test {
 protected:
  // The fixtures are written once per suite into a temporary folder held by a static pointer and
  // removed in TearDownTestSuite; each file exercises one way of marking, declaring, storing or
  // damaging the document.
  static void SetUpTestSuite() {
    temp_ = std::make_unique<testing_support::ScopedTempFolder>();
    dir_ = temp_->path();
    const std::string ua1 = "pdfuaid:part=\"1\"";
    const std::string a2b = "pdfaid:part=\"2\" pdfaid:conformance=\"B\"";
    auto write = [](const std::string& name, PdfSpec spec) { fixtures::WritePdf(File(name), spec); };

    const MarkInfo tagged = MarkInfo::kMarkedTrue;
    write("marked_true.pdf", Spec(tagged));
    write("marked_false.pdf", Spec(MarkInfo::kMarkedFalse));
    write("marked_integer.pdf", Spec(MarkInfo::kMarkedInteger1));
    write("marked_name.pdf", Spec(MarkInfo::kMarkedNameTrue));
    write("markinfo_missing.pdf", Spec(MarkInfo::kMissing));
    write("markinfo_array.pdf", Spec(MarkInfo::kArray));
    write("ua_attribute.pdf", Spec(tagged, XmpPacket(ua1)));
    write("ua_element.pdf", Spec(tagged, XmpPacket("", "<pdfuaid:part>1</pdfuaid:part>")));
    write("ua_element_lines.pdf", Spec(tagged, XmpPacket("", "<pdfuaid:part>\n  1\n</pdfuaid:part>")));
    write("ua_rev.pdf", Spec(tagged, XmpPacket("", "<pdfuaid:rev>2024</pdfuaid:rev>")));
    write("ua_amd.pdf", Spec(tagged, XmpPacket("", "<pdfuaid:amd/>")));
    write("ua_corr.pdf", Spec(tagged, XmpPacket("pdfuaid:corr=\"\"")));
    // This file declares PDF/UA-1 but has no MarkInfo, so its UA answer is expected to be "No"
    // while its PDF/A-2b declaration still counts.
    write("untagged_ua.pdf", Spec(MarkInfo::kMissing, XmpPacket(ua1 + " " + a2b)));
    write("pdfa_2b.pdf", Spec(MarkInfo::kMarkedFalse, XmpPacket(a2b)));
    write("pdfa_4.pdf", Spec(MarkInfo::kMarkedFalse, XmpPacket("pdfaid:part=\"4\"")));
    write("no_metadata_tagged.pdf", Spec(tagged));
    write("utf16.pdf", Spec(tagged, fixtures::Utf16LeWithBom(XmpPacket(ua1 + " " + a2b))));
    PdfSpec flate = Spec(tagged, XmpPacket(ua1 + " pdfaid:part=\"3\" pdfaid:conformance=\"A\""));
    flate.flateMetadata = true;
    write("flate.pdf", flate);
    PdfSpec cut = Spec(tagged, LongPacket());
    // The metadata stream is compressed and then cut, so only part of it decodes.
    cut.flateMetadata = cut.cutCompressedMetadata = true;
    write("flate_cut.pdf", cut);
    PdfSpec streams =
        Spec(tagged, XmpPacket("pdfuaid:part=\"2\" pdfaid:part=\"2\" pdfaid:conformance=\"u\""));
    streams.objectStreams = true;
    write("object_streams.pdf", streams);
    write("damaged_xref.pdf", Spec(tagged, XmpPacket(a2b)));
    // The cross-reference offset is broken, so the file opens only through repair.
    fixtures::BreakXrefOffset(File("damaged_xref.pdf"));
    PdfSpec damagedStreams = Spec(tagged, XmpPacket(a2b));
    damagedStreams.objectStreams = true;
    write("damaged_xref_stream.pdf", damagedStreams);
    fixtures::BreakXrefOffset(File("damaged_xref_stream.pdf"));
    PdfSpec encrypted = Spec(tagged, XmpPacket(a2b));
    encrypted.userPassword = "u";
    write("encrypted.pdf", encrypted);
    write("truncated.pdf", Spec(tagged, XmpPacket(a2b)));
    fixtures::Truncate(File("truncated.pdf"), 0.3);
    fixtures::WriteText(File("not_a_pdf.pdf"), "This is a plain text file with a .pdf name.\n");
    write(kNonAsciiName, Spec(tagged, XmpPacket(ua1 + " " + a2b)));
  }

  static void TearDownTestSuite() { temp_.reset(); }

  DocCheckPdfTest() : session_(model_) {}
  void SetUp() override { ASSERT_TRUE(session_.ready()); }
  void TearDown() override { EXPECT_EQ(session_.server().LiveObjects(), 0u); }

  // File turns a UTF-8 name into a path for writing the fixtures; Path turns that path back into
  // the UTF-8 string given to the host.
  static fs::path File(const std::string& name) { return dir_ / PathFromUtf8(name); }
  // The host takes paths as UTF-8.
  static std::string Path(const std::string& name) { return testing_support::Utf8FromPath(File(name)); }

  static std::unique_ptr<testing_support::ScopedTempFolder> temp_;
  static fs::path dir_;
  host::QpdfModel model_;
  fixtures::HostSession session_;
};

std::unique_ptr<testing_support::ScopedTempFolder> DocCheckPdfTest::temp_;
fs::path DocCheckPdfTest::dir_;

TEST_F(DocCheckPdfTest, ChecksEachFixture) {
  // Only a Marked value of boolean true counts as tagged; integer 1, the name true and an array
  // all count as untagged. The conformance letter comes out in lower case ("B" becomes "b"),
  // PDF/A-4 carries none, and untagged files answer "No" for PDF/UA whatever they declare.
  const Expected cases[] = {
      {"marked_true.pdf", true, "No", "No"},
      {"marked_false.pdf", false, "No", "No"},
      {"marked_integer.pdf", false, "No", "No"},
      {"marked_name.pdf", false, "No", "No"},
      {"markinfo_missing.pdf", false, "No", "No"},
      {"markinfo_array.pdf", false, "No", "No"},
      {"ua_attribute.pdf", true, "PDF/UA-1", "No"},
      {"ua_element.pdf", true, "PDF/UA-1", "No"},
      {"ua_element_lines.pdf", true, "PDF/UA-1", "No"},
      {"ua_rev.pdf", true, "PDF/UA", "No"},
      {"ua_amd.pdf", true, "PDF/UA", "No"},
      {"ua_corr.pdf", true, "PDF/UA", "No"},
      {"untagged_ua.pdf", false, "No", "PDF/A-2b"},
      {"pdfa_2b.pdf", false, "No", "PDF/A-2b"},
      {"pdfa_4.pdf", false, "No", "PDF/A-4"},
      {"no_metadata_tagged.pdf", true, "No", "No"},
      {"utf16.pdf", true, "PDF/UA-1", "PDF/A-2b"},
      {"flate.pdf", true, "PDF/UA-1", "PDF/A-3a"},
      {"flate_cut.pdf", true, "No", "PDF/A-1b"},
      {"object_streams.pdf", true, "PDF/UA-2", "PDF/A-2u"},
      {"damaged_xref.pdf", true, "No", "PDF/A-2b"},
      {"damaged_xref_stream.pdf", true, "No", "PDF/A-2b"},
      {kNonAsciiName, true, "PDF/UA-1", "PDF/A-2b"},
  };
  // Any host error is turned into a test failure with its code, and the document is closed outside
  // the handler so that a failed check still releases it.
  for (const Expected& e : cases) {
    PDDoc doc = nullptr;
    DURING
    doc = session_.Open(Path(e.file));
    EXPECT_EQ(IsTagged(doc), e.tagged) << e.file;
    EXPECT_EQ(PdfUaStatus(doc), e.ua) << e.file;
    EXPECT_EQ(PdfAStatus(doc), e.a) << e.file;
    HANDLER
    ADD_FAILURE() << e.file << ": host error " << ERRORCODE;
    END_HANDLER
    if (doc != nullptr) PDDocClose(doc);
  }
}

TEST_F(DocCheckPdfTest, TheFlatePacketIsDecodedText) {
  const PDDoc doc = session_.Open(Path("flate.pdf"));
  // The flate-compressed packet must come back decoded, starting with the xpacket header and
  // holding the closing xmpmeta tag.
  const std::string xmp = XmpText(doc);
  PDDocClose(doc);
  EXPECT_EQ(xmp.rfind("<?xpacket begin=", 0), 0u);
  EXPECT_NE(xmp.find("</x:xmpmeta>"), std::string::npos);
}

TEST_F(DocCheckPdfTest, APartlyDecodedPacketIsUsedAsFarAsItDecoded) {
  const PDDoc doc = session_.Open(Path("flate_cut.pdf"));
  const std::string xmp = XmpText(doc);
  PDDocClose(doc);
  EXPECT_FALSE(xmp.empty());
  // The partly decoded text is non-empty, shorter than the full packet, and a prefix of it.
  EXPECT_LT(xmp.size(), LongPacket().size());
  EXPECT_EQ(LongPacket().rfind(xmp, 0), 0u) << "the decoded part is a prefix of the packet";
}

// missing.pdf is never written; truncated and non-PDF files both give kASErrBadPDF, and the
// encrypted one kASErrNeedPassword.
TEST_F(DocCheckPdfTest, DocumentsTheHostCannotOpenRaiseHostErrors) {
  const struct {
    const char* file;
    ASErrorCode code;
  } cases[] = {
      {"encrypted.pdf", kASErrNeedPassword},
      {"truncated.pdf", kASErrBadPDF},
      {"not_a_pdf.pdf", kASErrBadPDF},
      {"missing.pdf", kASErrFileOpen},
  };
  for (const auto& c : cases) {
    bool opened = false;
    ASErrorCode code = kASErrNone;
    DURING
    PDDocClose(session_.Open(Path(c.file)));
    opened = true;
    HANDLER
    code = ERRORCODE;
    END_HANDLER
    EXPECT_FALSE(opened) << c.file;
    EXPECT_EQ(code, c.code) << c.file;
  }
}

TEST_F(DocCheckPdfTest, RepairIsWhatOpensADamagedXref) {
  // The path is released after the handler, so it is freed even when the open fails, and
  // TearDown's live-object count stays zero.
  const ASPathName path = ASFileSysCreatePathName(nullptr, ASAtomFromString("Cstring"),
                                                  Path("damaged_xref.pdf").c_str(), nullptr);
  ASErrorCode code = kASErrNone;
  DURING
  PDDocClose(PDDocOpen(path, nullptr, nullptr, 0));
  HANDLER
  code = ERRORCODE;
  END_HANDLER
  ASFileSysReleasePath(nullptr, path);
  EXPECT_EQ(code, kASErrBadPDF);
}

}  // namespace
}  // namespace doccheck
