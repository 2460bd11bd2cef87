#include "host/qpdf/qpdf_model.h"

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFLogger.hh>

#include <deque>
#include <new>

#include "host/model/host_failure.h"
#include "host/model/metadata_failure.h"
#include "host/qpdf/block_input_source.h"
#include "host/qpdf/bounded_sink.h"

namespace host {
namespace {

// Runs qpdf work and turns whatever qpdf throws into a host failure.
template <typename F>
auto Translated(ASErrorCode code, F&& body) -> decltype(body()) {
  try {
    return body();
  } catch (const HostFailure&) {
    throw;
  } catch (const QPDFExc& e) {
    throw HostFailure(e.getErrorCode() == qpdf_e_password ? kASErrNeedPassword : code);
  } catch (const std::bad_alloc&) {
    throw HostFailure(kASErrNoMemory);
  } catch (...) {
    throw HostFailure(code);
  }
}

void Silence(QPDFLogger& logger) {
  logger.setInfo(logger.discard());
  logger.setWarn(logger.discard());
  logger.setError(logger.discard());
}

// One logger for every document, sending all of qpdf's output nowhere. Some
// warnings, about objects qpdf cannot tie to a file (a repaired page tree's
// direct kids), go to the process-wide default logger instead: silenced too,
// since the host has no other use for qpdf's output.
std::shared_ptr<QPDFLogger> SilentLogger() {
  static const std::shared_ptr<QPDFLogger> logger = [] {
    Silence(*QPDFLogger::defaultLogger());
    auto l = QPDFLogger::create();
    Silence(*l);
    return l;
  }();
  return logger;
}

class QpdfNode : public CosNode {
 public:
  using Arena = std::deque<QpdfNode>;

  QpdfNode(Arena& arena, QPDFObjectHandle object) : arena_(arena), object_(std::move(object)) {}

  CosType Type() override {
    return Translated(kASErrBadObject, [&]() -> CosType {
      switch (object_.getTypeCode()) {
        case ::ot_boolean:
          return CosBoolean;
        case ::ot_integer:
          return CosInteger;
        case ::ot_real:
          return CosFixed;
        case ::ot_string:
          return CosString;
        case ::ot_name:
          return CosName;
        case ::ot_array:
          return CosArray;
        case ::ot_dictionary:
          return CosDict;
        case ::ot_stream:
          return CosStream;
        default:
          return CosNull;
      }
    });
  }

  bool BooleanValue() override {
    return Translated(kASErrBadObject, [&] {
      bool value = false;
      if (!object_.getValueAsBool(value)) throw HostFailure(kASErrBadObject);
      return value;
    });
  }

  CosNode* DictGet(const std::string& key) override {
    return Translated(kASErrBadObject, [&] {
      QPDFObjectHandle dict = object_.isStream() ? object_.getDict() : object_;
      if (!dict.isDictionary()) throw HostFailure(kASErrBadObject);
      return &arena_.emplace_back(arena_, dict.getKey("/" + key));
    });
  }

 private:
  Arena& arena_;
  QPDFObjectHandle object_;
};

// The sink's refusal, as the document's failure; nothing when it took all.
void RaiseIfStopped(const BoundedSink& sink, std::size_t bound) {
  switch (sink.stop()) {
    case BoundedSink::Stop::kPastBound:
      throw MetadataPastBound(bound);
    case BoundedSink::Stop::kNoMemory:
      throw MetadataOutOfMemory();
    case BoundedSink::Stop::kNone:
      break;
  }
}

class QpdfDocument : public PdfDocument {
 public:
  explicit QpdfDocument(MetadataLimits limits) : limits_(limits) {}

  void Open(std::shared_ptr<InputSource> source, bool repair) {
    Translated(kASErrBadPDF, [&] {
      qpdf_.setLogger(SilentLogger());
      qpdf_.setSuppressWarnings(true);
      qpdf_.setAttemptRecovery(repair);
      qpdf_.processInputSource(std::move(source));
      // A file without a usable catalog is no document the host can show.
      QPDFObjectHandle root = qpdf_.getRoot();
      if (!root.isDictionary()) throw HostFailure(kASErrBadPDF);
      root_ = &nodes_.emplace_back(nodes_, root);
      // Its warnings, though silenced, are kept: any while opening were
      // damage qpdf worked around.
      repaired_ = qpdf_.anyWarnings();
    });
  }

  bool Repaired() override { return repaired_; }

  CosNode* Root() override { return root_; }

  // What a failure here says is kept only when it says the same at any
  // time: running out of memory may not happen again.
  void ReadAhead() {
    try {
      CosNode* markInfo = root_->DictGet("MarkInfo");
      if (markInfo->Type() == CosDict) {
        CosNode* marked = markInfo->DictGet("Marked");
        if (marked->Type() == CosBoolean) marked->BooleanValue();
      }
    } catch (...) {
      // Asked again by the checks, it fails again for them.
    }
    try {
      packet_ = ReadPacket();
      packetRead_ = true;
    } catch (const HostFailure& failure) {
      if (failure.code() != kASErrNoMemory) {
        packetFailure_ = failure;
        packetRead_ = true;
      }
    } catch (...) {
    }
  }

  // What the metadata read ahead takes.
  uint64_t KeptBytes() const { return packet_ ? packet_->size() : 0; }

  std::optional<std::string> XmpPacket() override {
    if (!packetRead_) return ReadPacket();
    packetRead_ = false;
    if (packetFailure_) {
      const HostFailure failure = *packetFailure_;
      packetFailure_.reset();
      throw failure;
    }
    return std::move(packet_);
  }

 private:
  std::optional<std::string> ReadPacket() {
    return Translated(kASErrBadObject, [&]() -> std::optional<std::string> {
      QPDFObjectHandle metadata = qpdf_.getRoot().getKey("/Metadata");
      if (!metadata.isStream()) return std::nullopt;
      // Data still encoded with a filter qpdf does not undo is no text, however
      // long: asked before anything is read (a null pipeline only answers).
      bool filterable = false;
      metadata.pipeStreamData(nullptr, &filterable, 0, qpdf_dl_generalized, true);
      if (!filterable && metadata.getDict().hasKey("/Filter")) return std::nullopt;
      BoundedSink sink(limits_.bound, limits_.memory);
      bool filtered = false;
      bool complete = false;
      try {
        // qpdf catches what the sink throws and answers an incomplete
        // decoding; the sink's own record tells a refusal from damage.
        complete = metadata.pipeStreamData(&sink, &filtered, 0, qpdf_dl_generalized, true);
      } catch (...) {
        RaiseIfStopped(sink, limits_.bound);
        throw;
      }
      RaiseIfStopped(sink, limits_.bound);
      if (!filtered && metadata.getDict().hasKey("/Filter")) return std::nullopt;
      // A stream that decodes only partly is still used as far as it went,
      // as the host's own repair would; one that gave nothing is none.
      if (!complete && sink.data().empty()) return std::nullopt;
      return std::move(sink.data());
    });
  }

  MetadataLimits limits_;
  QPDF qpdf_;
  QpdfNode::Arena nodes_;
  CosNode* root_ = nullptr;
  bool repaired_ = false;
  // The metadata read ahead, handed out once: the caller keeps what it asked.
  bool packetRead_ = false;
  std::optional<std::string> packet_;
  std::optional<HostFailure> packetFailure_;
};

}  // namespace

std::unique_ptr<PdfDocument> QpdfModel::Open(const std::string& path, bool repair) {
  FileOpenError error = FileOpenError::kNone;
  std::shared_ptr<BlockInputSource> source = BlockInputSource::Open(path, &error);
  if (source == nullptr) throw HostFailure(kASErrFileOpen);
  auto doc = std::make_unique<QpdfDocument>(limits_);
  doc->Open(std::move(source), repair);
  return doc;
}

std::unique_ptr<PdfDocument> QpdfModel::OpenAhead(const std::string& path, bool repair,
                                                  std::optional<FileStamp>* stamp, uint64_t* kept) const {
  FileOpenError error = FileOpenError::kNone;
  std::shared_ptr<BlockInputSource> source = BlockInputSource::Open(path, &error);
  if (source == nullptr) throw HostFailure(kASErrFileOpen);
  *stamp = source->stamp();
  auto doc = std::make_unique<QpdfDocument>(limits_);
  // Read whole while it is at hand, a file waiting for its open holds no
  // handle: others may still replace or remove it, on Windows too. One that
  // came up short is parsed as it reads, as at open.
  std::shared_ptr<InputSource> input = source;
  if (source->size() <= static_cast<qpdf_offset_t>(kWholeFileMost)) {
    std::string content(static_cast<size_t>(source->size()), '\0');
    if (source->read(content.data(), content.size()) == content.size()) {
      input = std::make_shared<BufferInputSource>(path, new Buffer(std::move(content)), true);
    } else {
      source->seek(0, SEEK_SET);
    }
  }
  source.reset();
  doc->Open(std::move(input), repair);
  doc->ReadAhead();
  *kept = doc->KeptBytes();
  return doc;
}

}  // namespace host
