// When a run started and how long it took, as the reports tell it. The clock
// is a parameter so that tests can fix the time.
#ifndef HOST_REPORTS_RUN_CLOCK_H_
#define HOST_REPORTS_RUN_CLOCK_H_

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace reports {

struct ClockReading {
  int64_t unixSeconds = 0;    // UTC, since 1970
  int32_t offsetSeconds = 0;  // local time's offset from UTC then
  std::chrono::steady_clock::time_point steady;
};

using RunClock = std::function<ClockReading()>;

// The system's clocks and its local time zone.
ClockReading ReadSystemClock();

// RFC 3339 local time with its offset: "2026-12-14T11:37:41+01:00".
std::string Rfc3339(int64_t unixSeconds, int32_t offsetSeconds);

// A duration for people: "0.4 s", "12.3 s", "2 min 05 s", "1 h 02 min 05 s".
std::string DurationText(std::chrono::milliseconds duration);

// `n` with its thousands grouped: "1,094".
std::string Grouped(int64_t n);

}  // namespace reports

#endif  // HOST_REPORTS_RUN_CLOCK_H_
