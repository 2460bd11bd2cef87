// The forms the reports give a run's time and counts.
#include "host/reports/run_clock.h"

#include <gtest/gtest.h>

namespace reports {
namespace {

TEST(RunClockTest, Rfc3339WithTheLocalOffset) {
  struct Case {
    int64_t unixSeconds;
    int32_t offsetSeconds;
    const char* text;
  };
  const Case cases[] = {
      {1797244661, 3600, "2026-12-14T11:37:41+01:00"},
      {1797244661, 0, "2026-12-14T10:37:41+00:00"},
      {1797244661, -5 * 3600, "2026-12-14T05:37:41-05:00"},
      {1797244661, -(9 * 3600 + 30 * 60), "2026-12-14T01:07:41-09:30"},
      {1797244661, 5 * 3600 + 45 * 60, "2026-12-14T16:22:41+05:45"},
      // Local time on the next day, in a leap year's last day of February.
      {1709249400, 3600, "2024-03-01T00:30:00+01:00"},
      // Before 1970, and local time behind UTC across a year's end.
      {-7200, -3600, "1969-12-31T21:00:00-01:00"},
      {0, 0, "1970-01-01T00:00:00+00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(Rfc3339(c.unixSeconds, c.offsetSeconds), c.text) << c.unixSeconds;
}

TEST(RunClockTest, TheSystemClockReadsNow) {
  const ClockReading reading = ReadSystemClock();
  // Whatever the zone, within a day of UTC and after this code was written.
  EXPECT_LE(std::abs(reading.offsetSeconds), 14 * 3600);
  EXPECT_GT(reading.unixSeconds, 1797244661 - 86400);
}

TEST(RunClockTest, DurationsForPeople) {
  struct Case {
    int64_t ms;
    const char* text;
  };
  const Case cases[] = {
      {0, "0.0 s"},
      {420, "0.4 s"},
      {12345, "12.3 s"},
      {59999, "59.9 s"},
      {60000, "1 min 00 s"},
      {125400, "2 min 05 s"},
      {3599999, "59 min 59 s"},
      {3600000, "1 h 00 min 00 s"},
      {3725000, "1 h 02 min 05 s"},
      {-5, "0.0 s"},
  };
  for (const Case& c : cases) EXPECT_EQ(DurationText(std::chrono::milliseconds(c.ms)), c.text) << c.ms;
}

TEST(RunClockTest, ThousandsAreGrouped) {
  struct Case {
    int64_t n;
    const char* text;
  };
  const Case cases[] = {{0, "0"},        {999, "999"},        {1000, "1,000"},        {1094, "1,094"},
                        {5000, "5,000"}, {100000, "100,000"}, {1234567, "1,234,567"}, {-1094, "-1,094"}};
  for (const Case& c : cases) EXPECT_EQ(Grouped(c.n), c.text) << c.n;
}

}  // namespace
}  // namespace reports
