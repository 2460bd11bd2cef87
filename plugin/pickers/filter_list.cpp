/*
 * Turns a filter string of description|pattern pairs into the host's file-filter records. Each
 * description becomes a host text that the list owns and destroys with itself, and each pattern,
 * split on ';', becomes descriptors holding only the extension. The records point into the
 * descriptor vectors, so those pointers are filled in only after every vector has stopped growing.
 * Filters hands out the array of record pointers.
 */
#include <cctype>
#include <cstring>

#include "platform/hostapi/host_calls.h"
#include "plugin/pickers/sandbox_pick.h"

namespace sandboxpick {
namespace {

// Room for the extension without its terminating NUL; longer extensions are cut to this length.
constexpr std::size_t kExtensionChars = sizeof(AVFileDescRec::extension) - 1;

// Each '|' ends a segment; what follows the last one is dropped.
std::vector<std::string> Segments(const char* filter) {
  std::vector<std::string> segments;
  if (filter == nullptr) return segments;
  std::string current;
  for (const char* c = filter; *c != '\0'; ++c) {
    if (*c == '|') {
      // "PDF files|*.pdf|" gives two segments; without the final '|' the pattern would be dropped.
      segments.push_back(current);
      current.clear();
    } else {
      current.push_back(*c);
    }
  }
  return segments;
}

std::string Trim(const std::string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(begin, end - begin);
}

AVFileDescRec Descriptor(const std::string& part) {
  const std::size_t dot = part.rfind('.');
  // The text after the last dot, or the whole part when there is no dot: "*.pdf" gives "pdf" and "
  // *.* " gives "*".
  std::string extension = Trim(dot == std::string::npos ? part : part.substr(dot + 1));
  // A wildcard extension is stored as an empty extension.
  if (extension == "*") extension.clear();
  AVFileDescRec descriptor{};
  // The zero-initialised record keeps the NUL after an extension that was cut.
  std::memcpy(descriptor.extension, extension.data(), std::min(extension.size(), kExtensionChars));
  return descriptor;
}

}  // namespace

FilterList::FilterList(const char* filter) {
  try {
    Build(filter);
  } catch (...) {
    // A raise half-way must not leak the texts already made.
    DestroyTexts();
    throw;
  }
}

void FilterList::Build(const char* filter) {
  const std::vector<std::string> segments = Segments(filter);
  // Steps through pairs; a description left without a pattern is ignored.
  for (std::size_t i = 0; i + 1 < segments.size(); i += 2) {
    const std::string& description = segments[i];
    const std::string& pattern = segments[i + 1];
    // A pair with an empty description creates no text and no record.
    if (description.empty()) continue;
    ASText text = ASTextFromScriptText(description.c_str(), 0);
    texts_.push_back(text);
    std::vector<AVFileDescRec> descriptors;
    std::size_t start = 0;
    // The <= lets the piece after the last ';' be taken, and empty pieces from ";;" are skipped:
    // "*.pdf;*.PDF" gives two descriptors.
    while (start <= pattern.size()) {
      const std::size_t end = std::min(pattern.find(';', start), pattern.size());
      if (end > start) descriptors.push_back(Descriptor(pattern.substr(start, end - start)));
      start = end + 1;
    }
    // The text already created stays in texts_ and is destroyed later, even when its pair yields
    // no record.
    if (descriptors.empty()) continue;
    descriptors_.push_back(std::move(descriptors));
    records_.push_back(AVFileFilterRec{text, nullptr, 0});
  }
  // Only now that no vector grows any more do the pointers stay valid.
  for (std::size_t i = 0; i < records_.size(); ++i) {
    records_[i].fileDescs = descriptors_[i].data();
    // The count is cast to ASUns16, the type the record holds.
    records_[i].numFileDescs = static_cast<ASUns16>(descriptors_[i].size());
  }
  for (AVFileFilterRec& record : records_) pointers_.push_back(&record);
}

FilterList::~FilterList() {
  DestroyTexts();
}

void FilterList::DestroyTexts() {
  // Each destroy is guarded on its own, so one host error does not stop the rest.
  for (ASText text : texts_) {
    DURING
    ASTextDestroy(text);
    HANDLER
    END_HANDLER
  }
  texts_.clear();
}

AVFileFilterRec** FilterList::Filters() {
  // Null when no pair produced a record.
  return pointers_.empty() ? nullptr : pointers_.data();
}

}  // namespace sandboxpick
