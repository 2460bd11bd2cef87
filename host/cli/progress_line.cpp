#include "host/cli/progress_line.h"

#include <algorithm>

namespace host {
namespace {

constexpr int kBarWidth = 30;

}  // namespace

void ProgressLine::SetRange(int low, int high) {
  low_ = low;
  high_ = high;
  Draw();
}

void ProgressLine::SetPosition(int position) {
  position_ = position;
  Draw();
}

void ProgressLine::SetStatus(const std::string& status) {
  status_ = status;
  Draw();
}

std::string ProgressLine::Render() const {
  const int span = high_ - low_;
  const int done = span > 0 ? std::clamp(position_ - low_, 0, span) : 0;
  const int filled = span > 0 ? done * kBarWidth / span : 0;
  // Appended in place: "[" + std::string(...) trips GCC 12's -Wrestrict with
  // fortified builds (a known false positive in the inlined copy).
  std::string line = "[";
  line.append(static_cast<size_t>(filled), '#');
  line.append(static_cast<size_t>(kBarWidth - filled), '-');
  line += ']';
  if (!status_.empty()) line += " " + status_;
  return line;
}

void ProgressLine::Draw() {
  if (!enabled_) return;
  const Clock::time_point now = Clock::now();
  if (drawnWidth_ != 0 && now - lastDraw_ < kMinInterval) return;
  lastDraw_ = now;
  const std::string line = Render();
  // Pad over a longer earlier line instead of relying on terminal escapes.
  const size_t pad = drawnWidth_ > line.size() ? drawnWidth_ - line.size() : 0;
  std::fprintf(out_, "\r%s%*s", line.c_str(), static_cast<int>(pad), "");
  std::fflush(out_);
  drawnWidth_ = line.size() + pad;
}

void ProgressLine::Clear() {
  if (!enabled_ || drawnWidth_ == 0) return;
  std::fprintf(out_, "\r%*s\r", static_cast<int>(drawnWidth_), "");
  std::fflush(out_);
  drawnWidth_ = 0;
}

}  // namespace host
