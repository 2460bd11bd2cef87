/*
 * Tables of XMP text, a property name and an expected answer drive two lookups. FindXmpProperty
 * returns the first usable value in attribute or element form, and HasXmpProperty reports whether
 * the property appears at all, even empty. The find cases are grouped by the search step they
 * exercise: the early exits, then the character after and before each occurrence. Matching is
 * literal and byte-wise, with no namespace resolution, case folding or entity decoding.
 */
#include "platform/xmp_property.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// An empty value means no usable occurrence was found.
struct FindCase {
  const char* what;
  std::string xmp;
  std::string name;
  std::string value;
};

// Some cases show an occurrence skipped and the search going on: a longer name, an empty element,
// a missing '=' or quote. Others show the search ending empty: an occurrence at the end, empty
// element content, an unclosed quote. An attribute must follow C-locale whitespace, and a name
// right after '<' is read as an element. Values are trimmed, so a blank value counts as none.
const FindCase kFindCases[] = {
    // Step 1: nothing to look for, or text too short.
    {"empty name", " pdfaid:part=\"1\"", "", ""},
    {"text shorter than name", "pdfaid", "pdfaid:part", ""},
    // Step 2.1: an occurrence at the very end ends the search.
    {"occurrence ends the text", "<x a=\"1\"/> pdfaid:part", "pdfaid:part", ""},
    // Step 2.2: the character after the name.
    {"longer name skipped", " pdfaid:partial=\"1\" pdfaid:part=\"2\"", "pdfaid:part", "2"},
    {"only longer name", " pdfaid:partial=\"1\"", "pdfaid:part", ""},
    // Step 2.3: nothing before the occurrence.
    {"occurrence starts the text", "pdfaid:part=\"1\"", "pdfaid:part", ""},
    {"start skipped, later found", "pdfaid:part=\"1\" pdfaid:part=\"2\"", "pdfaid:part", "2"},
    // Step 2.4: element form.
    {"element", "<pdfaid:part>1</pdfaid:part>", "pdfaid:part", "1"},
    {"element value on its own line", "<pdfaid:part>\n   1\n  </pdfaid:part>", "pdfaid:part", "1"},
    {"element with attributes", "<pdfaid:part rdf:parseType=\"Literal\">2</pdfaid:part>", "pdfaid:part", "2"},
    {"element without closing bracket", "<pdfaid:part x", "pdfaid:part", ""},
    {"empty element skipped", "<pdfaid:part/> pdfaid:part=\"1\"", "pdfaid:part", "1"},
    {"empty element with blank skipped", "<pdfaid:part /><pdfaid:part>3</pdfaid:part>", "pdfaid:part", "3"},
    {"only an empty element", "<pdfaid:part/>", "pdfaid:part", ""},
    {"bracket is the last character", "<pdfaid:part>", "pdfaid:part", ""},
    {"no tag after the value", "<pdfaid:part>1", "pdfaid:part", ""},
    {"empty element content ends the search", "<pdfaid:part></pdfaid:part> pdfaid:part=\"1\"", "pdfaid:part",
     ""},
    {"blank element content", "<pdfaid:part> \t </pdfaid:part>", "pdfaid:part", ""},
    // Step 2.5: attribute form.
    {"attribute", " pdfaid:part=\"1\"", "pdfaid:part", "1"},
    {"blanks around equals, single quotes", " pdfaid:part = '3'", "pdfaid:part", "3"},
    {"line break before the name", "\npdfaid:part='4'", "pdfaid:part", "4"},
    {"C-locale whitespace", "\fpdfaid:part\v=\r'5'", "pdfaid:part", "5"},
    {"value trimmed", " pdfaid:part=\" 2 \"", "pdfaid:part", "2"},
    {"blank value is empty", " pdfaid:part='  '", "pdfaid:part", ""},
    {"other quote inside the value", " pdfaid:part=\"1' x\"", "pdfaid:part", "1' x"},
    {"no equals skipped", " pdfaid:part \"1\" pdfaid:part=\"2\"", "pdfaid:part", "2"},
    {"no quote skipped", " pdfaid:part=1 pdfaid:part=\"2\"", "pdfaid:part", "2"},
    {"end reached while skipping", " pdfaid:part   ", "pdfaid:part", ""},
    {"end reached after equals", " pdfaid:part= ", "pdfaid:part", ""},
    {"quote is the last character", " pdfaid:part=\"", "pdfaid:part", ""},
    {"unclosed quote ends the search", " pdfaid:part='1 <pdfaid:part>2</pdfaid:part>", "pdfaid:part", ""},
    {"slash after name in attribute position", " pdfaid:part/ pdfaid:part='6'", "pdfaid:part", "6"},
    // Step 2.6: any other character before the name.
    {"other prefix", " my:pdfaid:part=\"1\"", "pdfaid:part", ""},
    {"letter before", " xpdfaid:part=\"1\"", "pdfaid:part", ""},
    {"closing tag", "</pdfaid:part> pdfaid:part=\"7\"", "pdfaid:part", "7"},
    {"non-C whitespace before", "\xA0pdfaid:part=\"1\"", "pdfaid:part", ""},
    // Matching is literal and byte-wise.
    {"namespace under another prefix", " pdfa:part=\"1\"", "pdfaid:part", ""},
    {"case-sensitive", " PDFAID:PART=\"1\"", "pdfaid:part", ""},
    {"references not decoded", " pdfaid:part=\"&#49;\"", "pdfaid:part", "&#49;"},
    {"first usable occurrence wins", " pdfaid:part=\"1\"><pdfaid:part>2</pdfaid:part>", "pdfaid:part", "1"},
};

// Each failure names its case, so one broken step does not hide the others.
TEST(FindXmpPropertyTest, FollowsEveryStep) {
  for (const FindCase& c : kFindCases) {
    EXPECT_EQ(FindXmpProperty(c.xmp, c.name), c.value) << c.what;
  }
}

struct HasCase {
  const char* what;
  std::string xmp;
  std::string name;
  bool present;
};

// Besides any value FindXmpProperty would return, empty forms count. One is a start tag "<" plus
// the name, which also matches a longer name such as pdfuaid:corrX. The other is the exact text
// space, name, '='. A tab before the name or a blank before '=' defeats that test, and a closing
// tag alone does not count.
const HasCase kHasCases[] = {
    {"value found", "<pdfuaid:rev>2024</pdfuaid:rev>", "pdfuaid:rev", true},
    {"empty element by its start tag", "<pdfuaid:amd/>", "pdfuaid:amd", true},
    {"empty attribute by space-name-equals", " pdfuaid:corr=\"\"", "pdfuaid:corr", true},
    {"tab is not the space of that test", "\tpdfuaid:corr=\"\"", "pdfuaid:corr", false},
    {"blank before equals defeats that test", " pdfuaid:corr =\"\"", "pdfuaid:corr", false},
    {"start tag of a longer name", "<pdfuaid:corrX>", "pdfuaid:corr", true},
    {"closing tag alone", "</pdfuaid:rev>", "pdfuaid:rev", false},
    {"absent", " pdfaid:part=\"1\"", "pdfuaid:rev", false},
    {"other prefix", " pdfua:rev=\"1\"", "pdfuaid:rev", false},
};

TEST(HasXmpPropertyTest, RecognisesEveryForm) {
  for (const HasCase& c : kHasCases) {
    EXPECT_EQ(HasXmpProperty(c.xmp, c.name), c.present) << c.what;
  }
}

}  // namespace
}  // namespace platform
