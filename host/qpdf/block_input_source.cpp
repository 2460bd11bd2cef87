#include "host/qpdf/block_input_source.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace host {

std::shared_ptr<BlockInputSource> BlockInputSource::Open(const std::string& path, FileOpenError* error) {
  std::unique_ptr<BlockFile> file = BlockFile::Open(path, error);
  if (file == nullptr) return nullptr;
  return std::shared_ptr<BlockInputSource>(new BlockInputSource(std::move(file), path));
}

BlockInputSource::BlockInputSource(std::unique_ptr<BlockFile> file, std::string name)
    : file_(std::move(file)), name_(std::move(name)), size_(file_->size()) {}

size_t BlockInputSource::ReadFully(char* out, size_t length, qpdf_offset_t at) {
  size_t done = 0;
  while (done < length) {
    std::string error;
    const int64_t n = file_->ReadAt(out + done, length - done, at + static_cast<qpdf_offset_t>(done), &error);
    ++preads_;
    if (n < 0) throw std::runtime_error(name_ + ": read failed: " + error);
    if (n == 0) break;  // the file shrank under us: what is there is all there is
    done += static_cast<size_t>(n);
  }
  return done;
}

const BlockInputSource::Block& BlockInputSource::BlockAt(qpdf_offset_t offset) {
  const qpdf_offset_t start = offset - offset % static_cast<qpdf_offset_t>(kBlockSize);
  ++clock_;
  for (Block& b : blocks_) {
    if (b.start == start) {
      b.lastUse = clock_;
      return b;
    }
  }
  Block& victim = *std::min_element(blocks_.begin(), blocks_.end(),
                                    [](const Block& a, const Block& b) { return a.lastUse < b.lastUse; });
  const size_t want = static_cast<size_t>(std::min<qpdf_offset_t>(kBlockSize, size_ - start));
  victim.start = -1;  // stays invalid if the read throws
  if (victim.capacity < want) {
    // A small file needs no more than its own size.
    victim.data = std::make_unique_for_overwrite<char[]>(want);
    victim.capacity = want;
  }
  victim.length = ReadFully(victim.data.get(), want, start);
  victim.start = start;
  victim.lastUse = clock_;
  return victim;
}

qpdf_offset_t BlockInputSource::findAndSkipNextEOL() {
  if (pos_ < 0) throw std::logic_error("BlockInputSource offset < 0");
  auto isEol = [](char c) { return c == '\r' || c == '\n'; };
  // Find the end of the line...
  qpdf_offset_t eol = -1;
  while (pos_ < size_) {
    const Block& b = BlockAt(pos_);
    const qpdf_offset_t endOfBlock = b.start + static_cast<qpdf_offset_t>(b.length);
    if (endOfBlock <= pos_) break;
    const char* first = b.data.get() + (pos_ - b.start);
    const char* last = b.data.get() + b.length;
    const char* hit = std::find_if(first, last, isEol);
    pos_ += hit - first;
    if (hit != last) {
      eol = pos_;
      break;
    }
  }
  if (eol < 0) {
    pos_ = std::max(pos_, size_);
    last_offset = size_;
    return size_;
  }
  // ...then step over every end-of-line character after it.
  ++pos_;
  while (pos_ < size_) {
    const Block& b = BlockAt(pos_);
    if (b.start + static_cast<qpdf_offset_t>(b.length) <= pos_) break;
    if (!isEol(b.data[static_cast<size_t>(pos_ - b.start)])) break;
    ++pos_;
  }
  return eol;
}

void BlockInputSource::seek(qpdf_offset_t offset, int whence) {
  qpdf_offset_t base = 0;
  switch (whence) {
    case SEEK_SET:
      break;
    case SEEK_END:
      base = size_;
      break;
    case SEEK_CUR:
      base = pos_;
      break;
    default:
      throw std::logic_error("BlockInputSource::seek: invalid whence");
  }
  // A damaged file's /Length can be any 64-bit number, and qpdf seeks past
  // the stream by it: a sum beyond the offset type is a seek that cannot be.
  qpdf_offset_t target = 0;
  if (__builtin_add_overflow(base, offset, &target)) {
    throw std::runtime_error(name_ + ": seek beyond the largest file offset");
  }
  if (target < 0) throw std::runtime_error(name_ + ": seek before beginning of file");
  pos_ = target;
}

size_t BlockInputSource::read(char* out, size_t length) {
  if (pos_ < 0) throw std::logic_error("BlockInputSource offset < 0");
  if (pos_ >= size_) {
    last_offset = size_;
    return 0;
  }
  last_offset = pos_;
  const size_t want =
      static_cast<size_t>(std::min<qpdf_offset_t>(static_cast<qpdf_offset_t>(length), size_ - pos_));
  size_t done = 0;
  if (want >= kBlockSize) {
    // Big reads (stream data) go straight to the caller's buffer.
    done = ReadFully(out, want, pos_);
  } else {
    while (done < want) {
      const Block& b = BlockAt(pos_ + static_cast<qpdf_offset_t>(done));
      const auto inBlock = static_cast<size_t>(pos_ + static_cast<qpdf_offset_t>(done) - b.start);
      if (inBlock >= b.length) break;
      const size_t n = std::min(want - done, b.length - inBlock);
      std::memcpy(out + done, b.data.get() + inBlock, n);
      done += n;
    }
  }
  pos_ += static_cast<qpdf_offset_t>(done);
  return done;
}

void BlockInputSource::unreadCh(char) {
  if (pos_ > 0) --pos_;
}

}  // namespace host
