/*
 * Reads when a run starts and formats the times and counts the reports show. ReadSystemClock pairs
 * the wall-clock second and its local offset, which Rfc3339 turns into the start stamp, with a
 * steady time point that a later reading is subtracted from for the duration; DurationText writes
 * that duration for people and Grouped writes counts with thousands separators.
 */
#include "host/reports/run_clock.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "host/reports/report_platform.h"

namespace reports {

ClockReading ReadSystemClock() {
  ClockReading reading;
  reading.unixSeconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  // The offset at that very instant, so daylight saving then in force is included.
  reading.offsetSeconds = LocalOffsetSeconds(reading.unixSeconds);
  // Durations come from the steady clock, so a change to the wall clock during the run does not
  // distort them.
  reading.steady = std::chrono::steady_clock::now();
  return reading;
}

std::string Rfc3339(int64_t unixSeconds, int32_t offsetSeconds) {
  using namespace std::chrono;
  const int64_t local = unixSeconds + offsetSeconds;
  // Division rounded down, also before 1970: local -1 gives day -1 and second 86399, that is
  // 23:59:59 the day before.
  const sys_days day{days{local >= 0 ? local / 86400 : -((-local + 86399) / 86400)}};
  const int64_t secondOfDay = local - day.time_since_epoch().count() * int64_t{86400};
  const year_month_day date{day};
  // The sign is written apart from the magnitude: offset -5400 is written "-01:30".
  const int32_t offsetMinutes = std::abs(offsetSeconds) / 60;
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d%c%02d:%02d", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(secondOfDay / 3600), static_cast<int>(secondOfDay / 60 % 60),
                static_cast<int>(secondOfDay % 60), offsetSeconds < 0 ? '-' : '+', offsetMinutes / 60,
                offsetMinutes % 60);
  return text;
}

std::string DurationText(std::chrono::milliseconds duration) {
  // A negative duration is shown as zero.
  const int64_t ms = duration.count() < 0 ? 0 : duration.count();
  char text[64];
  if (ms < 60000) {
    // Tenths, rounded down: a run of 59.99 s has not taken a minute.
    std::snprintf(text, sizeof text, "%" PRId64 ".%" PRId64 " s", ms / 1000, ms / 100 % 10);
  } else if (ms < 3600000) {
    // 125000 ms gives "2 min 05 s".
    std::snprintf(text, sizeof text, "%" PRId64 " min %02" PRId64 " s", ms / 60000, ms / 1000 % 60);
  } else {
    // 3725000 ms gives "1 h 02 min 05 s".
    std::snprintf(text, sizeof text, "%" PRId64 " h %02" PRId64 " min %02" PRId64 " s", ms / 3600000,
                  ms / 60000 % 60, ms / 1000 % 60);
  }
  return text;
}

std::string Grouped(int64_t n) {
  // Negated as unsigned, so even the most negative int64_t has its digits.
  const std::string digits = std::to_string(n < 0 ? -static_cast<uint64_t>(n) : static_cast<uint64_t>(n));
  std::string out = n < 0 ? "-" : "";
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before a digit when the digits left are a multiple of three: "1094" puts one
    // before "094", giving "1,094".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace reports
