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

#if GOWS_HAVE_STRERRORDESC_NP
TEST(ErrnoText, StrerrorGivesWhatTheDescriptionsGive) {
  // The path for C libraries without strerrordesc_np, against it: the same
  // message for every number, and nothing where the library has none.
  for (int err = -1; err <= 4096; ++err) {
    char buf[128];
    const char* desc = strerrordescMessage(err);
    const char* message = strerrorMessage(err, buf);
    ASSERT_EQ(desc == nullptr, message == nullptr) << err << ": " << (desc ? desc : message);
    if (desc != nullptr) {
      EXPECT_STREQ(desc, message) << err;
    }
  }
}
#endif

TEST(ErrnoText, StrerrorNeverPassesOnAMadeUpMessage) {
  char buf[128];
  EXPECT_STREQ(strerrorMessage(ENOENT, buf), "No such file or directory");
  EXPECT_EQ(strerrorMessage(4000, buf), nullptr);
  EXPECT_EQ(strerrorMessage(-1, buf), nullptr);
  EXPECT_EQ(strerrorMessage(ENOENT, {}), nullptr);
}

}  // namespace
}  // namespace gows
