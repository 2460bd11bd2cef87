// The batch's progress bar and status line, drawn on a terminal as one line
// that is redrawn in place and cleared at the end.
#ifndef HOST_CLI_PROGRESS_LINE_H_
#define HOST_CLI_PROGRESS_LINE_H_

#include <chrono>
#include <cstdio>
#include <string>

namespace host {

class ProgressLine {
 public:
  using Clock = std::chrono::steady_clock;

  // Draws on `out` only when `enabled` (standard error is a terminal).
  ProgressLine(std::FILE* out, bool enabled) : out_(out), enabled_(enabled) {}

  void SetRange(int low, int high);
  void SetPosition(int position);
  void SetStatus(const std::string& status);
  // Wipes the line, so that what is printed next starts clean.
  void Clear();

  // The line as it would be drawn now, without the carriage return.
  std::string Render() const;

  // At most this often; the last state is drawn by the next change after it.
  static constexpr auto kMinInterval = std::chrono::milliseconds(50);

 private:
  void Draw();

  std::FILE* out_;
  bool enabled_;
  int low_ = 0;
  int high_ = 100;
  int position_ = 0;
  std::string status_;
  size_t drawnWidth_ = 0;
  Clock::time_point lastDraw_{};
};

}  // namespace host

#endif  // HOST_CLI_PROGRESS_LINE_H_
