// Writes the pdf_check fuzz target's seeds into the folder given: the test
// fixtures' kinds of PDF, and XMP packets in the encodings the host transcodes.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "fuzz/pdf_check_input.h"
#include "tests/support/pdf_fixtures.h"

namespace {

namespace fs = std::filesystem;
using fixtures::MarkInfo;

std::string Widen(const std::string& text, int width, bool bigEndian) {
  std::string out;
  for (char c : text) {
    std::string unit(static_cast<size_t>(width), '\0');
    unit[bigEndian ? width - 1 : 0] = c;
    out += unit;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pdf_check_seeds <folder>\n");
    return 2;
  }
  const fs::path dir = argv[1];
  fs::create_directories(dir);
  const std::string ids = "pdfuaid:part=\"1\" pdfaid:part=\"2\" pdfaid:conformance=\"A\"";
  const std::string packet = fixtures::XmpPacket(ids);
  const std::string elements =
      fixtures::XmpPacket({}, "<pdfaid:part>3</pdfaid:part><pdfaid:conformance>U</pdfaid:conformance>");

  struct Seed {
    const char* name;
    fixtures::PdfSpec spec;
  } pdfs[] = {
      {"plain.pdf",
       {MarkInfo::kMissing, std::nullopt, false, false, std::nullopt, "/FlateDecode", false, ""}},
      {"tagged-ids.pdf",
       {MarkInfo::kMarkedTrue, packet, false, false, std::nullopt, "/FlateDecode", false, ""}},
      {"flate-ids.pdf",
       {MarkInfo::kMarkedTrue, elements, true, false, std::nullopt, "/FlateDecode", false, ""}},
      {"cut-flate.pdf",
       {MarkInfo::kMarkedFalse, packet, true, true, std::nullopt, "/FlateDecode", false, ""}},
      {"objstm.pdf", {MarkInfo::kMarkedTrue, packet, false, false, std::nullopt, "/FlateDecode", true, ""}},
      {"marked-array.pdf",
       {MarkInfo::kArray, fixtures::Utf16LeWithBom(packet), false, false, std::nullopt, "/FlateDecode", false,
        ""}},
      {"encrypted.pdf",
       {MarkInfo::kMarkedTrue, packet, false, false, std::nullopt, "/FlateDecode", false, "secret"}},
  };
  for (const Seed& seed : pdfs) fixtures::WritePdf(dir / seed.name, seed.spec);

  const std::string utf16Be = Widen(packet, 2, true);
  const std::string xmps[][2] = {
      {"xmp-utf8", packet},
      {"xmp-utf16le-bom", fixtures::Utf16LeWithBom(packet)},
      {"xmp-utf16be-nobom", utf16Be},
      {"xmp-utf16be-odd", utf16Be.substr(0, utf16Be.size() - 1)},
      {"xmp-utf16le-lone-surrogate", std::string("\xFF\xFE<\0?\0\x00\xD8x\0", 10) + Widen(ids, 2, false)},
      {"xmp-utf32le-bom", std::string("\xFF\xFE\0\0", 4) + Widen(packet, 4, false)},
      {"xmp-utf32be-nobom", Widen(elements, 4, true)},
  };
  for (const auto& [name, bytes] : xmps) fixtures::WriteText(dir / name, "X" + bytes);
  return 0;
}
