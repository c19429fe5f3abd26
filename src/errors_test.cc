#include "errors.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace gows {
namespace {

TEST(ErrnoText, LowerCasedSystemMessageOrNumber) {
  EXPECT_EQ(errnoText(ENOENT), "no such file or directory");
  EXPECT_EQ(errnoText(EACCES), "permission denied");
  EXPECT_EQ(errnoText(ENOEXEC), "exec format error");
  EXPECT_EQ(errnoText(4000), "errno 4000");
  EXPECT_EQ(errnoText(-1), "errno -1");
}

TEST(ErrnoText, IntoABufferCutShortWhereItDoesNotFit) {
  char buf[64];
  EXPECT_EQ(errnoText(ENOMEM, buf), "cannot allocate memory");
  EXPECT_EQ(errnoText(4000, buf), "errno 4000");
  char small[8];
  EXPECT_EQ(errnoText(ENOMEM, small), "cannot a");
  EXPECT_EQ(errnoText(-2147483647 - 1, small), "errno -2");
}

}  // namespace
}  // namespace gows
