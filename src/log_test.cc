#include "log.h"

#include <gtest/gtest.h>

#include <climits>

namespace gows {
namespace {

TEST(FormatLogLine, DateTimeMessageNewline) {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 0;
  t.tm_mday = 5;
  t.tm_hour = 7;
  t.tm_min = 3;
  t.tm_sec = 9;
  EXPECT_EQ(formatLogLine(t, "Setting GOPATH: /ws"), "2026/01/05 07:03:09 Setting GOPATH: /ws\n");
  EXPECT_EQ(formatLogLine(t, "ends in newline\n"), "2026/01/05 07:03:09 ends in newline\n");
  EXPECT_EQ(formatLogLine(t, ""), "2026/01/05 07:03:09 \n");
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
  t.tm_year = t.tm_mon = t.tm_mday = t.tm_hour = t.tm_min = t.tm_sec = INT_MIN;
  EXPECT_EQ(formatLogLine(t, "m"),
            "-2147481748/-2147483647/-2147483648 -2147483648:-2147483648:-2147483648 m\n");
}

}  // namespace
}  // namespace gows
