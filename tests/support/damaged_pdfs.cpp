#include "tests/support/damaged_pdfs.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "tests/support/pdf_fixtures.h"
#include "tests/support/pdf_objects.h"

namespace fixtures {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Nested(char open, char close, const std::string& inner, int depth) {
  return std::string(static_cast<size_t>(depth), open) + inner +
         std::string(static_cast<size_t>(depth), close);
}

std::string NestedDicts(int depth) {
  std::string out;
  for (int i = 0; i < depth; ++i) out += "<< /K ";
  out += "true";
  for (int i = 0; i < depth; ++i) out += " >>";
  return out;
}

const char kCatalogTail[] = " /Type /Catalog /Pages 2 0 R";
const char kPages[] = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
const char kPage[] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>";

// A catalog with `extra` keys and the usual page tree.
std::vector<std::string> Catalog(const std::string& extra) {
  return {"<<" + extra + kCatalogTail + " >>", kPages, kPage};
}

std::string Stream(const std::string& dict, const std::string& data) {
  return "<<" + dict + " >>\nstream\n" + data + "\nendstream";
}

// An object stream (object 4) that lists itself among the objects it holds,
// found through a cross-reference stream that says so.
std::string SelfContainingObjectStream() {
  const std::string header = "4 0 5 12 ";
  const std::string objects = "<< /Marked true >> << /K 4 0 R >>";
  std::string out = "%PDF-1.7\n";
  const std::vector<uint64_t> offsets =
      AppendObjects(out, {"<< /Type /Catalog /Pages 2 0 R /MarkInfo 4 0 R /Metadata 5 0 R >>", kPages, kPage,
                          Stream(" /Type /ObjStm /N 2 /First " + std::to_string(header.size()) + " /Length " +
                                     std::to_string(header.size() + objects.size()),
                                 header + objects)});
  // The cross-reference stream puts objects 4 and 5 in object stream 4.
  const size_t xref = out.size();
  std::string rows;
  auto row = [&](int type, uint64_t field2, int field3) {
    rows.push_back(static_cast<char>(type));
    for (int shift = 24; shift >= 0; shift -= 8) rows.push_back(static_cast<char>((field2 >> shift) & 0xFF));
    rows.push_back(static_cast<char>(field3));
  };
  row(0, 0, 0);
  for (size_t i = 0; i < 3; ++i) row(1, offsets[i], 0);
  row(2, 4, 0);
  row(2, 4, 1);
  row(1, xref, 0);
  out += "6 0 obj\n" +
         Stream(" /Type /XRef /Size 7 /W [1 4 1] /Root 1 0 R /Length " + std::to_string(rows.size()), rows) +
         "\nendobj\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return out;
}

void WritePadded(const fs::path& path, uint64_t size) {
  std::string head = "%PDF-1.7\n";
  const std::vector<uint64_t> offsets = AppendObjects(head, Catalog(" /MarkInfo << /Marked true >>"));
  const uint64_t xref = size - 100;
  const std::string tail = XrefAndTrailer(offsets, xref);
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << head;
  }
  // The bytes between are a hole: the file takes no space on disk.
  fs::resize_file(path, xref);
  std::ofstream out(path, std::ios::binary | std::ios::in | std::ios::ate);
  out << tail;
}

}  // namespace

std::vector<fs::path> WriteDamagedSet(const fs::path& dir, const DamagedSetOptions& options) {
  fs::create_directories(dir);
  std::vector<fs::path> written;
  auto put = [&](const std::string& name, const std::string& bytes) {
    WriteText(dir / name, bytes);
    written.push_back(dir / name);
  };

  // The sound files everything else is made from.
  const std::string ids = XmpPacket("pdfuaid:part=\"1\" pdfaid:part=\"2\" pdfaid:conformance=\"B\"");
  const fs::path sources = dir / "sources";
  fs::create_directories(sources);
  std::vector<std::pair<std::string, std::string>> sound;
  for (bool objectStreams : {false, true}) {
    PdfSpec spec;
    spec.markInfo = MarkInfo::kMarkedTrue;
    spec.metadata = ids;
    spec.flateMetadata = objectStreams;
    spec.objectStreams = objectStreams;
    const std::string name = objectStreams ? "objstm" : "classic";
    WritePdf(sources / (name + ".pdf"), spec);
    sound.emplace_back(name, ReadBytes(sources / (name + ".pdf")));
  }
  fs::remove_all(sources);

  std::mt19937 random(17);
  for (const auto& [name, bytes] : sound) {
    for (int percent : {0, 1, 10, 25, 50, 75, 90, 99}) {
      put(name + "-truncated-" + std::to_string(percent) + ".pdf",
          bytes.substr(0, bytes.size() * percent / 100));
    }
    put(name + "-truncated-1byte.pdf", bytes.substr(0, 1));

    const size_t xref = std::max(bytes.rfind("xref"), bytes.rfind("/XRef"));
    std::string garbage = bytes;
    for (size_t i = xref == std::string::npos ? garbage.size() / 2 : xref; i < garbage.size(); ++i) {
      garbage[i] = static_cast<char>(random());
    }
    put(name + "-garbage-xref-trailer.pdf", garbage);

    const size_t at = bytes.rfind("startxref");
    for (const char* offset : {"0", "7", "999999999999", "-5", "18446744073709551615"}) {
      put(name + "-startxref-" + offset + ".pdf", bytes.substr(0, at) + "startxref\n" + offset + "\n%%EOF\n");
    }
    const size_t header = bytes.find('\n') + 1;
    put(name + "-shifted-objects.pdf",
        bytes.substr(0, header) + std::string(37, '\n') + bytes.substr(header));
    put(name + "-shifted-back.pdf", bytes.substr(0, header) + bytes.substr(header + 5));

    for (int i = 0; i < options.byteFlipFiles; ++i) {
      std::string flipped = bytes;
      const int flips = 1 + i % 8;
      for (int f = 0; f < flips; ++f)
        flipped[random() % flipped.size()] ^= static_cast<char>(1 + random() % 255);
      put(name + "-flipped-" + std::to_string(i) + ".pdf", flipped);
    }
  }

  const int depth = options.nestingDepth;
  put("deep-arrays.pdf", PdfFromObjects(Catalog(" /MarkInfo " + Nested('[', ']', "true", depth))));
  put("deep-dictionaries.pdf", PdfFromObjects(Catalog(" /MarkInfo " + NestedDicts(depth))));
  put("deep-arrays-unclosed.pdf", PdfFromObjects(Catalog(" /MarkInfo " + std::string(depth, '['))));

  // Each object refers to the next and the last back to the first.
  put("reference-loop.pdf",
      PdfFromObjects({"<< /Type /Catalog /Pages 2 0 R /MarkInfo 4 0 R >>", kPages, kPage, "5 0 R", "4 0 R"}));
  put("reference-self.pdf",
      PdfFromObjects(
          {"<< /Type /Catalog /Pages 2 0 R /MarkInfo 4 0 R /Metadata 4 0 R >>", kPages, kPage, "4 0 R"}));
  put("length-self.pdf", PdfFromObjects({"<< /Type /Catalog /Pages 2 0 R /Metadata 4 0 R >>", kPages, kPage,
                                         Stream(" /Length 4 0 R", ids)}));
  put("root-loop.pdf", PdfFromObjects({"1 0 R", kPages, kPage}));
  put("pages-loop.pdf", PdfFromObjects({"<< /Type /Catalog /Pages 2 0 R /MarkInfo << /Marked true >> >>",
                                        "<< /Type /Pages /Kids [2 0 R] /Count 1 >>", kPage}));

  // Found by fuzzing: repair reads a page tree whose kids run on past their
  // object, and qpdf warns about them through its process-wide logger.
  put("pages-kids-run-on.pdf",
      "%PDF-1.3\n1 0 obj\n<< /Pages 2 0 R /Type /Catalog >>\nendobj\n2 0 obj\n"
      "<< /Count 1 /Kids [<?xpacket/Type /Pages >>\nendobj\n3 ces << >> /Type /Page >>\nendobj\n"
      "xref\n0 4\n0000000000 6965092><0cfc534a27f9dcd10e3f10b6a5965092>] >>\nstartxref\n213\n%%EOF\n");

  for (const char* length : {"999999999999", "9223372036854775807", "-1"}) {
    put(std::string("huge-length-") + length + ".pdf",
        PdfFromObjects({"<< /Type /Catalog /Pages 2 0 R /Metadata 4 0 R >>", kPages, kPage,
                        Stream(std::string(" /Length ") + length, ids)}));
  }
  put("huge-length-flate.pdf",
      PdfFromObjects({"<< /Type /Catalog /Pages 2 0 R /Metadata 4 0 R >>", kPages, kPage,
                      Stream(" /Filter /FlateDecode /Length 999999999999", ids)}));
  put("objstm-self.pdf", SelfContainingObjectStream());

  put("empty.pdf", "");
  put("not-a-pdf.pdf", "This is a plain text file with a .pdf name.\n");

  if (options.paddedFileSize != 0) {
    WritePadded(dir / "padded.pdf", options.paddedFileSize);
    written.push_back(dir / "padded.pdf");
  }
  std::sort(written.begin(), written.end());
  return written;
}

}  // namespace fixtures
