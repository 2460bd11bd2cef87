#include "tests/support/pdf_fixtures.h"

#include <qpdf/Buffer.hh>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/Pl_String.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fixtures {
namespace {

std::string Deflate(const std::string& data) {
  std::string out;
  Pl_String sink("deflated", nullptr, out);
  Pl_Flate flate("deflate", &sink, Pl_Flate::a_deflate);
  flate.write(reinterpret_cast<const unsigned char*>(data.data()), data.size());
  flate.finish();
  return out;
}

QPDFObjectHandle MarkInfoObject(MarkInfo kind) {
  switch (kind) {
    case MarkInfo::kMarkedTrue:
      return QPDFObjectHandle::parse("<< /Marked true >>");
    case MarkInfo::kMarkedFalse:
      return QPDFObjectHandle::parse("<< /Marked false >>");
    case MarkInfo::kMarkedInteger1:
      return QPDFObjectHandle::parse("<< /Marked 1 >>");
    case MarkInfo::kMarkedNameTrue:
      return QPDFObjectHandle::parse("<< /Marked /true >>");
    case MarkInfo::kArray:
      return QPDFObjectHandle::parse("[ << /Marked true >> ]");
    case MarkInfo::kMissing:
      break;
  }
  return QPDFObjectHandle::newNull();
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

void WritePdf(const std::filesystem::path& path, const PdfSpec& spec) {
  QPDF pdf;
  pdf.emptyPDF();
  // One blank page: a file without pages is one qpdf's repair gives up on.
  QPDFObjectHandle page = pdf.makeIndirectObject(
      QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 612 792] /Resources << >> >>"));
  QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(page), false);
  QPDFObjectHandle root = pdf.getRoot();
  if (spec.markInfo != MarkInfo::kMissing) root.replaceKey("/MarkInfo", MarkInfoObject(spec.markInfo));
  if (spec.metadata || spec.encodedMetadata) {
    QPDFObjectHandle stream = pdf.newStream();
    if (spec.encodedMetadata) {
      stream.replaceStreamData(*spec.encodedMetadata, QPDFObjectHandle::newName(spec.encodedMetadataFilter),
                               QPDFObjectHandle::newNull());
      // The writer would otherwise decode the catalog's metadata stream.
      stream.setFilterOnWrite(false);
    } else if (spec.flateMetadata) {
      std::string deflated = Deflate(*spec.metadata);
      if (spec.cutCompressedMetadata) deflated.resize(deflated.size() / 2);
      stream.replaceStreamData(deflated, QPDFObjectHandle::newName("/FlateDecode"),
                               QPDFObjectHandle::newNull());
    } else {
      stream.replaceStreamData(*spec.metadata, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
    }
    stream.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/Metadata"));
    stream.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/XML"));
    root.replaceKey("/Metadata", pdf.makeIndirectObject(stream));
  }
  // Written to memory first: the path may hold characters a narrow file name
  // cannot carry on Windows.
  QPDFWriter writer(pdf);
  writer.setOutputMemory();
  writer.setDeterministicID(spec.userPassword.empty());
  writer.setStaticID(!spec.userPassword.empty());
  // Streams are written exactly as given: compressed only when asked.
  writer.setCompressStreams(false);
  writer.setDecodeLevel(qpdf_dl_none);
  if (spec.objectStreams) writer.setObjectStreamMode(qpdf_o_generate);
  if (!spec.userPassword.empty()) {
    writer.setR6EncryptionParameters(spec.userPassword.c_str(), "owner", true, true, true, true, true, true,
                                     qpdf_r3p_full, true);
  }
  writer.write();
  const std::shared_ptr<Buffer> bytes = writer.getBufferSharedPointer();
  WriteText(path, std::string_view(reinterpret_cast<const char*>(bytes->getBuffer()), bytes->getSize()));
}

std::string XmpPacket(std::string_view attributes, std::string_view body) {
  std::string p =
      "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
      " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
      "  <rdf:Description rdf:about=\"\"\n"
      "    xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\"\n"
      "    xmlns:pdfuaid=\"http://www.aiim.org/pdfua/ns/id/\"";
  p += attributes.empty() ? "" : "\n    ";
  p += attributes;
  p += ">\n";
  p += body;
  p += "\n  </rdf:Description>\n"
       " </rdf:RDF>\n"
       "</x:xmpmeta>\n"
       "<?xpacket end=\"w\"?>";
  return p;
}

std::string DeflatedPadded(std::string_view head, std::uint64_t size, char fill) {
  std::string out;
  Pl_String sink("deflated", nullptr, out);
  Pl_Flate flate("deflate", &sink, Pl_Flate::a_deflate);
  flate.write(reinterpret_cast<const unsigned char*>(head.data()), head.size());
  const std::string piece(std::size_t{1} << 20, fill);
  for (std::uint64_t left = size - std::min<std::uint64_t>(size, head.size()); left > 0;) {
    const std::size_t now = static_cast<std::size_t>(std::min<std::uint64_t>(left, piece.size()));
    flate.write(reinterpret_cast<const unsigned char*>(piece.data()), now);
    left -= now;
  }
  flate.finish();
  return out;
}

std::string Utf16LeWithBom(std::string_view text) {
  std::string out = "\xFF\xFE";
  for (char c : text) {
    out.push_back(c);
    out.push_back('\0');
  }
  return out;
}

void BreakXrefOffset(const std::filesystem::path& path) {
  std::string bytes = ReadAll(path);
  const size_t at = bytes.rfind("startxref");
  if (at == std::string::npos) throw std::runtime_error("no startxref in " + path.string());
  const size_t digits = bytes.find_first_of("0123456789", at);
  const size_t end = bytes.find_first_not_of("0123456789", digits);
  bytes.replace(digits, end - digits, std::to_string(std::stoul(bytes.substr(digits, end - digits)) / 2));
  WriteText(path, bytes);
}

void Truncate(const std::filesystem::path& path, double keptFraction) {
  std::string bytes = ReadAll(path);
  bytes.resize(static_cast<size_t>(static_cast<double>(bytes.size()) * keptFraction));
  WriteText(path, bytes);
}

void WriteText(const std::filesystem::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace fixtures
