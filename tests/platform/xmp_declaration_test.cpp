// The PDF/UA a text declares, the one rule by which the plug-in answers for a
// tagged file and the host reads what an untagged file declares.
#include <gtest/gtest.h>

#include "platform/xmp_property.h"

namespace platform {
namespace {

struct Case {
  std::string xmp;
  std::optional<std::string> declared;
};

const Case kCases[] = {
    {"", std::nullopt},
    {"<rdf:Description pdfaid:part=\"2\"/>", std::nullopt},
    {"<rdf:Description pdfuaid:part=\"1\"/>", "PDF/UA-1"},
    {"<rdf:Description pdfuaid:part = ' 2 ' />", "PDF/UA-2"},
    {"<pdfuaid:part>\n  1\n</pdfuaid:part>", "PDF/UA-1"},
    {"<pdfuaid:part rdf:parseType=\"Literal\">2</pdfuaid:part>", "PDF/UA-2"},
    {"pdfuaid:part=\"1\"", std::nullopt},  // nothing before it: no attribute
    {" pdfuaid:partial=\"1\"", std::nullopt},
    {" pdfuaid:partial=\"1\" pdfuaid:part=\"2\"", "PDF/UA-2"},
    {"<pdfuaid:part/> pdfuaid:part=\"1\"", "PDF/UA-1"},
    {"<pdfuaid:part></pdfuaid:part> pdfuaid:part=\"1\"", std::nullopt},
    {"<pdfuaid:part>1", std::nullopt},
    {" pdfuaid:part=\"1", std::nullopt},
    {" pdfuaid:part=\"\"", std::nullopt},
    {"xpdfuaid:part=\"1\"", std::nullopt},
    // Without a part, any other pdfuaid property declares PDF/UA, even empty.
    {" pdfuaid:rev=\"2024\"", "PDF/UA"},
    {"<pdfuaid:amd/>", "PDF/UA"},
    {" pdfuaid:corr=\"\"", "PDF/UA"},
    {"<pdfuaid:corr>1</pdfuaid:corr>", "PDF/UA"},
    {" pdfuaid:part=\"\" pdfuaid:rev=\"2024\"", "PDF/UA"},
    {" pdfuaid:revision=\"1\"", std::nullopt},
    {"<PDFUAID:PART>1</PDFUAID:PART>", std::nullopt},
};

TEST(XmpDeclarationTest, ReadsEveryFormOfThePdfUaProperties) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.xmp);
    EXPECT_EQ(DeclaredPdfUa(c.xmp), c.declared);
  }
}

}  // namespace
}  // namespace platform
