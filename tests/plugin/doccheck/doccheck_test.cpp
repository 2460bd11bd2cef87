// The checks through the host's tables, over documents held in memory: runs
// in both lanes.
#include "plugin/doccheck/doccheck.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/hostapi/host_calls.h"
#include "tests/support/host_session.h"
#include "tests/support/memory_pdf_model.h"

namespace doccheck {
namespace {

using fixtures::Catalog;
using fixtures::MemoryDocument;
using fixtures::MemoryNode;

// Builds a MarkInfo dictionary with at most one entry. A null argument gives an empty dictionary,
// which is how the "no Marked" case is made.
std::unique_ptr<MemoryNode> MarkInfoWith(std::unique_ptr<MemoryNode> marked) {
  std::vector<std::pair<std::string, std::unique_ptr<MemoryNode>>> entries;
  if (marked) entries.emplace_back("Marked", std::move(marked));
  return MemoryNode::Dict(std::move(entries));
}

// Wraps text in one rdf:Description. The argument must either add attributes and then close the
// start tag with '>', or begin with '>' and then hold elements.
std::string Packet(const std::string& inside) {
  return "<x:xmpmeta><rdf:RDF><rdf:Description rdf:about=\"\"" + inside +
         "</rdf:Description></rdf:RDF></x:xmpmeta>";
}

class DocCheckTest : public ::testing::Test {
 protected:
  // The session is built over model_. That works only because model_ is declared first, and
  // members are constructed in declaration order.
  DocCheckTest() : session_(model_) {}

  void SetUp() override { ASSERT_TRUE(session_.ready()); }

  // A null markInfo gives a catalog without MarkInfo, and a nullopt metadata gives a document with
  // no metadata stream.
  PDDoc Add(std::unique_ptr<MemoryNode> markInfo, std::optional<std::string> metadata) {
    auto doc = std::make_shared<MemoryDocument>();
    doc->root = Catalog(std::move(markInfo));
    doc->metadata = std::move(metadata);
    return AddDocument(doc);
  }

  // Each document gets a fresh path, /docs/0.pdf, then /docs/1.pdf and so on. The opened handle is
  // recorded so TearDown closes it. Tests that inspect the document afterwards keep their own
  // pointer and call this directly.
  PDDoc AddDocument(std::shared_ptr<MemoryDocument> doc) {
    const std::string path = "/docs/" + std::to_string(next_++) + ".pdf";
    model_.Add(path, std::move(doc));
    PDDoc opened = session_.Open(path);
    open_.push_back(opened);
    return opened;
  }

  // Documents are closed before the live objects are counted, so objects an open document still
  // holds are not counted.
  void TearDown() override {
    for (PDDoc doc : open_) PDDocClose(doc);
    // Every text object the checks received was destroyed by them.
    EXPECT_EQ(session_.server().LiveObjects(), 0u);
  }

  fixtures::MemoryPdfModel model_;
  fixtures::HostSession session_;
  std::vector<PDDoc> open_;
  int next_ = 0;
};

// Only a boolean true Marked entry means tagged. Other types, a missing entry, or a MarkInfo that
// is not a dictionary all read as untagged.
TEST_F(DocCheckTest, TaggedOnlyWhenMarkedIsTheBooleanTrue) {
  struct Case {
    const char* what;
    std::unique_ptr<MemoryNode> markInfo;
    bool tagged;
  };
  Case cases[] = {
      {"Marked true", MarkInfoWith(MemoryNode::Boolean(true)), true},
      {"Marked false", MarkInfoWith(MemoryNode::Boolean(false)), false},
      {"Marked integer 1", MarkInfoWith(MemoryNode::Integer()), false},
      {"Marked name true", MarkInfoWith(MemoryNode::Name()), false},
      {"no Marked", MarkInfoWith(nullptr), false},
      {"no MarkInfo", nullptr, false},
      {"MarkInfo an array", MemoryNode::Array(), false},
  };
  for (Case& c : cases) {
    const PDDoc doc = Add(std::move(c.markInfo), std::nullopt);
    EXPECT_EQ(IsTagged(doc), c.tagged) << c.what;
  }
}

// An untagged document answers "No" for PDF/UA even with pdfuaid:part present. A part gives
// "PDF/UA-" plus the part, while rev, amd or corr alone gives "PDF/UA". PDF/A needs pdfaid:part,
// with conformance appended in lower case: "2" and "B" give "PDF/A-2b". Conformance alone gives
// "No", and only the pdfaid prefix counts.
TEST_F(DocCheckTest, ResultStringsFollowTheMetadata) {
  struct Case {
    const char* what;
    bool tagged;
    std::optional<std::string> xmp;
    std::string ua;
    std::string a;
  };
  const Case cases[] = {
      {"untagged with UA part", false,
       Packet(" pdfuaid:part=\"1\" pdfaid:part=\"2\" pdfaid:conformance=\"B\">"), "No", "PDF/A-2b"},
      {"tagged, UA attribute", true, Packet(" pdfuaid:part=\"1\">"), "PDF/UA-1", "No"},
      {"tagged, UA element", true, Packet("><pdfuaid:part>1</pdfuaid:part>"), "PDF/UA-1", "No"},
      {"tagged, UA element on its own line", true, Packet(">\n<pdfuaid:part>\n1\n</pdfuaid:part>\n"),
       "PDF/UA-1", "No"},
      {"rev only", true, Packet("><pdfuaid:rev>2024</pdfuaid:rev>"), "PDF/UA", "No"},
      {"empty amd element", true, Packet("><pdfuaid:amd/>"), "PDF/UA", "No"},
      {"empty corr attribute", true, Packet(" pdfuaid:corr=\"\">"), "PDF/UA", "No"},
      {"A part without conformance", true, Packet(" pdfaid:part=\"4\">"), "No", "PDF/A-4"},
      {"A conformance without part", true, Packet(" pdfaid:conformance=\"A\">"), "No", "No"},
      {"A part in single quotes, blanks", false, Packet(" pdfaid:part = '3' pdfaid:conformance='U'>"), "No",
       "PDF/A-3u"},
      {"part value not lower-cased", false, Packet(" pdfaid:part=\"X\" pdfaid:conformance=\"B\">"), "No",
       "PDF/A-Xb"},
      {"other prefix", true, Packet(" xmlns:pdfa=\"http://www.aiim.org/pdfa/ns/id/\" pdfa:part=\"1\">"), "No",
       "No"},
      {"no metadata, tagged", true, std::nullopt, "No", "No"},
      {"no metadata, untagged", false, std::nullopt, "No", "No"},
      {"empty metadata", true, std::string(), "No", "No"},
  };
  for (const Case& c : cases) {
    const PDDoc doc = Add(c.tagged ? MarkInfoWith(MemoryNode::Boolean(true)) : nullptr, c.xmp);
    EXPECT_EQ(IsTagged(doc), c.tagged) << c.what;
    EXPECT_EQ(PdfUaStatus(doc), c.ua) << c.what;
    EXPECT_EQ(PdfAStatus(doc), c.a) << c.what;
  }
}

// A UTF-16 packet with an FF FE mark comes back as UTF-8. Its single code unit E9 becomes the
// bytes C3 A9, so the result equals the UTF-8 packet. Absent metadata gives an empty string.
TEST_F(DocCheckTest, XmpTextIsTheHostsEightBitText) {
  const std::string fields = " pdfaid:part=\"1\" pdfaid:conformance=\"a\" dc:title=\"caf";
  const std::string utf8 = Packet(fields + "\xC3\xA9\">");
  // The same packet in UTF-16: each Latin-1 byte becomes one code unit.
  std::string utf16 = "\xFF\xFE";
  // Each byte followed by a zero forms one little-endian code unit, matching the FF FE mark.
  for (char c : Packet(fields + "\xE9\">")) {
    utf16 += c;
    utf16 += '\0';
  }

  EXPECT_EQ(XmpText(Add(nullptr, utf8)), utf8);
  EXPECT_EQ(XmpText(Add(nullptr, utf16)), utf8);
  // The PDF/A check reads the converted text, and lower-case conformance "a" gives "PDF/A-1a".
  EXPECT_EQ(PdfAStatus(Add(nullptr, utf16)), "PDF/A-1a");
  EXPECT_EQ(XmpText(Add(nullptr, std::nullopt)), "");
}

// The test keeps its own pointer to the document so it can read metadataReads. Asking both
// questions must fetch the metadata stream only once in total.
TEST_F(DocCheckTest, BothQuestionsCostOneReadingOfTheMetadata) {
  auto doc = std::make_shared<MemoryDocument>();
  doc->root = Catalog(MarkInfoWith(MemoryNode::Boolean(true)));
  doc->metadata = Packet(" pdfuaid:part=\"1\" pdfaid:part=\"2\" pdfaid:conformance=\"B\">");
  const PDDoc opened = AddDocument(doc);
  EXPECT_EQ(PdfUaStatus(opened), "PDF/UA-1");
  EXPECT_EQ(PdfAStatus(opened), "PDF/A-2b");
  EXPECT_EQ(doc->metadataReads, 1);
}

// Reading damaged metadata would raise a host error. A plain "No" therefore shows that the missing
// tag is decided before any metadata is read.
TEST_F(DocCheckTest, UntaggedDocumentsNeverReadTheirMetadata) {
  auto doc = std::make_shared<MemoryDocument>();
  doc->root = Catalog(nullptr);
  doc->metadataDamaged = true;
  EXPECT_EQ(PdfUaStatus(AddDocument(doc)), "No");
}

// Each of the three documents damages one step: the MarkInfo, the Marked entry, or the metadata.
// Each check must let the host error reach the caller's region, with kASErrBadObject, instead of
// returning an answer.
TEST_F(DocCheckTest, HostErrorsLeaveTheChecksForTheCallersRegion) {
  auto damagedMarkInfo = std::make_shared<MemoryDocument>();
  damagedMarkInfo->root = Catalog(MemoryNode::Damaged());
  const PDDoc first = AddDocument(damagedMarkInfo);

  auto damagedMarked = std::make_shared<MemoryDocument>();
  damagedMarked->root = Catalog(MarkInfoWith(MemoryNode::Damaged()));
  const PDDoc second = AddDocument(damagedMarked);

  auto damagedMetadata = std::make_shared<MemoryDocument>();
  damagedMetadata->root = Catalog(MarkInfoWith(MemoryNode::Boolean(true)));
  damagedMetadata->metadataDamaged = true;
  const PDDoc third = AddDocument(damagedMetadata);

  struct Case {
    const char* what;
    std::function<void()> check;
  };
  const Case cases[] = {
      {"IsTagged, damaged MarkInfo", [&] { IsTagged(first); }},
      {"PdfUaStatus, damaged Marked", [&] { PdfUaStatus(second); }},
      {"PdfUaStatus, damaged metadata", [&] { PdfUaStatus(third); }},
      {"PdfAStatus, damaged metadata", [&] { PdfAStatus(third); }},
  };
  for (const Case& c : cases) {
    bool handled = false;
    ASErrorCode code = kASErrNone;
    // ERRORCODE is only meaningful inside the handler, so it is copied out there.
    DURING
    c.check();
    HANDLER
    handled = true;
    code = ERRORCODE;
    END_HANDLER
    EXPECT_TRUE(handled) << c.what;
    EXPECT_EQ(code, kASErrBadObject) << c.what;
  }
}

// The first error reaches only the inner handler, and the outer body then carries on. The second
// IsTagged raises into the outer handler, so neither "finished" entry is recorded.
TEST_F(DocCheckTest, AHostErrorLandsInTheInnermostRegion) {
  auto damaged = std::make_shared<MemoryDocument>();
  damaged->root = Catalog(MemoryNode::Damaged());
  const PDDoc doc = AddDocument(damaged);

  std::vector<std::string> trail;
  DURING
  DURING
  IsTagged(doc);
  trail.push_back("inner body finished");
  HANDLER
  trail.push_back("inner handler");
  END_HANDLER
  trail.push_back("outer body goes on");
  IsTagged(doc);
  trail.push_back("outer body finished");
  HANDLER
  trail.push_back("outer handler");
  END_HANDLER
  EXPECT_EQ(trail, (std::vector<std::string>{"inner handler", "outer body goes on", "outer handler"}));
}

// A failure registered in the model gives its own code. A path the model does not know gives
// kASErrFileOpen.
TEST_F(DocCheckTest, OpenFailuresAreHostErrors) {
  model_.AddFailure("/locked.pdf", kASErrNeedPassword);
  struct Case {
    const char* path;
    ASErrorCode code;
  };
  for (const Case& c : {Case{"/locked.pdf", kASErrNeedPassword}, Case{"/missing.pdf", kASErrFileOpen}}) {
    ASErrorCode code = kASErrNone;
    DURING
    session_.Open(c.path);
    HANDLER
    code = ERRORCODE;
    END_HANDLER
    EXPECT_EQ(code, c.code) << c.path;
  }
}

}  // namespace
}  // namespace doccheck
