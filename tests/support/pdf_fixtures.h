// Small PDF files made with qpdf at test time, each showing one trait the
// host or the checks must handle.
#ifndef TESTS_SUPPORT_PDF_FIXTURES_H_
#define TESTS_SUPPORT_PDF_FIXTURES_H_

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace fixtures {

enum class MarkInfo { kMarkedTrue, kMarkedFalse, kMarkedInteger1, kMarkedNameTrue, kMissing, kArray };

struct PdfSpec {
  MarkInfo markInfo = MarkInfo::kMissing;
  std::optional<std::string> metadata;  // the metadata stream's decoded bytes
  bool flateMetadata = false;
  bool cutCompressedMetadata = false;  // keep only the first half of the compressed bytes
  // Instead of `metadata`: the stream's bytes as they are, under the filter
  // named (a packet too large to hold decoded, made by DeflatedPadded).
  std::optional<std::string> encodedMetadata;
  std::string encodedMetadataFilter = "/FlateDecode";
  bool objectStreams = false;  // xref stream and object streams
  std::string userPassword;    // non-empty: encrypted, opens only with it
};

void WritePdf(const std::filesystem::path& path, const PdfSpec& spec);

// An XMP packet whose rdf:Description carries `attributes` and `body`.
std::string XmpPacket(std::string_view attributes, std::string_view body = {});

// The FlateDecode bytes of `head` followed by `fill` bytes up to `size` bytes
// in all, deflated a piece at a time: the decoded bytes are never held.
std::string DeflatedPadded(std::string_view head, std::uint64_t size, char fill);

// UTF-16 (little-endian, with a byte-order mark) of ASCII `text`.
std::string Utf16LeWithBom(std::string_view text);

// Damage done to a written file.
void BreakXrefOffset(const std::filesystem::path& path);  // startxref points at nothing
void Truncate(const std::filesystem::path& path, double keptFraction);
void WriteText(const std::filesystem::path& path, std::string_view text);

}  // namespace fixtures

#endif  // TESTS_SUPPORT_PDF_FIXTURES_H_
