#include "log.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace gows
