// A qpdf input source over a file read at offsets, a block at a time, through
// a small cache: qpdf's many short seeks and reads cost no system calls once a
// block is in, and memory stays bounded however large the file is.
#ifndef HOST_QPDF_BLOCK_INPUT_SOURCE_H_
#define HOST_QPDF_BLOCK_INPUT_SOURCE_H_

#include <qpdf/InputSource.hh>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "host/qpdf/block_file.h"

namespace host {

class BlockInputSource : public InputSource {
 public:
  static constexpr size_t kBlockSize = 64 * 1024;
  static constexpr size_t kBlocks = 4;

  // Opens `path` (UTF-8) for reading; null with `error` set when it cannot.
  static std::shared_ptr<BlockInputSource> Open(const std::string& path, FileOpenError* error);

  ~BlockInputSource() override = default;
  BlockInputSource(const BlockInputSource&) = delete;
  BlockInputSource& operator=(const BlockInputSource&) = delete;

  qpdf_offset_t findAndSkipNextEOL() override;
  std::string const& getName() const override { return name_; }
  qpdf_offset_t tell() override { return pos_; }
  void seek(qpdf_offset_t offset, int whence) override;
  void rewind() override { pos_ = 0; }
  size_t read(char* out, size_t length) override;
  void unreadCh(char ch) override;

  qpdf_offset_t size() const { return size_; }
  const FileStamp& stamp() const { return file_->stamp(); }
  // System reads made so far (for measurements).
  uint64_t preads() const { return preads_; }

 private:
  BlockInputSource(std::unique_ptr<BlockFile> file, std::string name);

  struct Block {
    qpdf_offset_t start = -1;
    size_t length = 0;
    uint64_t lastUse = 0;
    size_t capacity = 0;
    std::unique_ptr<char[]> data;
  };

  // The cached block holding `offset` (< size_), reading it in if needed.
  const Block& BlockAt(qpdf_offset_t offset);
  size_t ReadFully(char* out, size_t length, qpdf_offset_t at);

  std::unique_ptr<BlockFile> file_;
  std::string name_;
  qpdf_offset_t size_;
  qpdf_offset_t pos_ = 0;
  uint64_t clock_ = 0;
  uint64_t preads_ = 0;
  std::array<Block, kBlocks> blocks_;
};

}  // namespace host

#endif  // HOST_QPDF_BLOCK_INPUT_SOURCE_H_
