// The host reads an untagged file's PDF/UA declaration from the text it
// serves the plug-in, by the plug-in's own rule: for every form of the
// properties, its reading agrees with the plug-in's answer for a tagged file.
#include "host/tables/xmp_declaration.h"

#include <gtest/gtest.h>

#include "plugin/doccheck/xmp_property.h"

namespace host {
namespace {

// What the plug-in answers for a tagged file with this text, or none for "No".
std::optional<std::string> PluginsAnswer(const std::string& xmp) {
  const std::string part = doccheck::FindXmpProperty(xmp, "pdfuaid:part");
  if (!part.empty()) return "PDF/UA-" + part;
  for (const char* name : {"pdfuaid:rev", "pdfuaid:amd", "pdfuaid:corr"}) {
    if (doccheck::HasXmpProperty(xmp, name)) return std::string("PDF/UA");
  }
  return std::nullopt;
}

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

TEST(XmpDeclarationTest, ReadsPdfUaAsThePluginDoesForATaggedFile) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.xmp);
    EXPECT_EQ(DeclaredPdfUa(c.xmp), c.declared);
    EXPECT_EQ(DeclaredPdfUa(c.xmp), PluginsAnswer(c.xmp));
  }
}

}  // namespace
}  // namespace host
