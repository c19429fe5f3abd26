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

}  // namespace
}  // namespace gows
