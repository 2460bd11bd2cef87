// The end of a qpdf decoding pipeline that keeps a bounded number of bytes.
// Past the bound, or when memory for the bytes runs out, it refuses the write,
// which stops the decoding there, and remembers why: qpdf reports a decoding
// stopped by its pipeline only as one that did not complete.
#ifndef HOST_QPDF_BOUNDED_SINK_H_
#define HOST_QPDF_BOUNDED_SINK_H_

#include <qpdf/Pipeline.hh>

#include <cstddef>
#include <limits>
#include <string>

namespace host {

class BoundedSink : public Pipeline {
 public:
  enum class Stop { kNone, kPastBound, kNoMemory };

  // `memory`: what the kept bytes may take before their allocation fails as
  // it would with the system's memory used up; only tests set it below `bound`.
  explicit BoundedSink(std::size_t bound, std::size_t memory = std::numeric_limits<std::size_t>::max());

  void write(const unsigned char* data, std::size_t length) override;
  void finish() override {}

  Stop stop() const { return stop_; }
  // Everything written up to the bound.
  std::string& data() { return data_; }

 private:
  void Grow(std::size_t needed);

  std::size_t bound_;
  std::size_t memory_;
  std::string data_;
  Stop stop_ = Stop::kNone;
};

}  // namespace host

#endif  // HOST_QPDF_BOUNDED_SINK_H_
