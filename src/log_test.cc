/*
 * Checks the log line's layout and its time stamp at the extremes: small years, field values at
 * both ends of int, and times past the range of a 32-bit time_t. The last test changes the
 * process-wide time zone and puts it back before it ends.
 */
#include "log.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <string>

namespace gows {
namespace {

TEST(FormatLogLine, DateTimeMessageNewline) {
  std::tm t{};
  // tm_year counts from 1900 and tm_mon from 0, so 126 and 0 must print as 2026 and 01.
  t.tm_year = 2026 - 1900;
  t.tm_mon = 0;
  t.tm_mday = 5;
  t.tm_hour = 7;
  t.tm_min = 3;
  t.tm_sec = 9;
  EXPECT_EQ(formatLogLine(t, "Setting GOPATH: /ws"), "2026/01/05 07:03:09 Setting GOPATH: /ws\n");
  EXPECT_EQ(formatLogLine(t, "ends in newline\n"), "2026/01/05 07:03:09 ends in newline\n");
  EXPECT_EQ(formatLogLine(t, ""), "2026/01/05 07:03:09 \n");
  // A negative tm_year, here -1801, gives the year 99, which is padded to four digits.
  t.tm_year = 99 - 1900;
  t.tm_hour = 23;
  EXPECT_EQ(formatLogLine(t, "x"), "0099/01/05 23:03:09 x\n");
}

TEST(FormatLogLine, FieldsOfAnyValueFit) {
  // Added as ints, 1900 + INT_MAX and INT_MAX + 1 would overflow: the
  // sanitizer build reports it.
  std::tm t{};
  t.tm_year = t.tm_mon = t.tm_mday = t.tm_hour = t.tm_min = t.tm_sec = INT_MAX;
  EXPECT_EQ(formatLogLine(t, "m"),
            "2147485547/2147483648/2147483647 2147483647:2147483647:2147483647 m\n");
  // The longest stamp: six fields of 11 characters and six separators make 72 bytes, within the 96
  // that the formatter's buffer holds.
  t.tm_year = t.tm_mon = t.tm_mday = t.tm_hour = t.tm_min = t.tm_sec = INT_MIN;
  EXPECT_EQ(formatLogLine(t, "m"),
            "-2147481748/-2147483647/-2147483648 -2147483648:-2147483648:-2147483648 m\n");
}

TEST(LocalTime, TimesPast2038) {
  // A 32-bit time_t ends at 2038-01-19 03:14:07 UTC; the stamps must go on.
  const char* old = std::getenv("TZ");
  // Copied because the setenv calls below may invalidate the pointer that getenv returned.
  std::string saved = old ? old : "";
  ::setenv("TZ", "UTC0", 1);
  ::tzset();
  const std::pair<long long, const char*> cases[] = {
      {2147483647LL, "2038/01/19 03:14:07 m\n"},
      {2147483648LL, "2038/01/19 03:14:08 m\n"},
      {4102444800LL, "2100/01/01 00:00:00 m\n"},
  };
  for (const auto& [seconds, want] : cases) {
    EXPECT_EQ(formatLogLine(localTime(static_cast<std::time_t>(seconds)), "m"), want) << seconds;
  }
  ::setenv("TZ", "EST5", 1);  // a fixed zone, five hours behind
  ::tzset();
  // In a POSIX TZ string a positive offset lies west of UTC, so midnight on 1 January 2100 falls
  // at 19:00 the day before.
  EXPECT_EQ(formatLogLine(localTime(static_cast<std::time_t>(4102444800LL)), "m"), "2099/12/31 19:00:00 m\n");
  // An unset TZ and an empty one mean different zones, so the variable is removed again if it was
  // not there.
  if (old) {
    ::setenv("TZ", saved.c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
  ::tzset();
}

}  // namespace
}  // namespace gows
