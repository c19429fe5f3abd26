#include "errors.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <set>
#include <string>

#if defined(__GLIBC__)
#include <gnu/libc-version.h>
#endif

namespace gows {
namespace {

TEST(ErrnoText, LowerCasedSystemMessageOrNumber) {
  // The texts that differ between C libraries are the ones to pin.
  EXPECT_EQ(errnoText(ENOENT), "no such file or directory");
  EXPECT_EQ(errnoText(EACCES), "permission denied");
  EXPECT_EQ(errnoText(ENOEXEC), "exec format error");
  EXPECT_EQ(errnoText(ENOMEM), "cannot allocate memory");
  EXPECT_EQ(errnoText(ENAMETOOLONG), "file name too long");
  EXPECT_EQ(errnoText(ELOOP), "too many levels of symbolic links");
  EXPECT_EQ(errnoText(EIO), "input/output error");
  EXPECT_EQ(errnoText(EOVERFLOW), "value too large for defined data type");
  EXPECT_EQ(errnoText(0), "success");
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

TEST(ErrnoText, NamesThatShareANumberSomewhereShareItsText) {
  EXPECT_EQ(errnoText(EWOULDBLOCK), errnoText(EAGAIN));
  EXPECT_EQ(errnoText(ENOTSUP), errnoText(EOPNOTSUPP));
  // Where EDEADLOCK has a number of its own (powerpc, MIPS), the system has
  // no message for it.
  if (EDEADLOCK == EDEADLK) {
    EXPECT_EQ(errnoText(EDEADLOCK), "resource deadlock avoided");
  } else {
    EXPECT_EQ(errnoText(EDEADLOCK), "errno " + std::to_string(EDEADLOCK));
  }
  std::set<int> numbers;
  for (std::size_t i = 0; i < kErrnoTextCount; ++i) {
    EXPECT_TRUE(numbers.insert(kErrnoTexts[i].number).second)
        << kErrnoTexts[i].number << " has a second entry, which is never reached";
  }
}

TEST(ErrnoText, TheTableIsWhatThisGlibcDescribes) {
  // The table against the C library it was made from, on the machine the
  // tests run on: names are numbered differently from one machine to the next.
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 32))
  if (std::string(gnu_get_libc_version()) != kErrnoTextsGlibc) {
    GTEST_SKIP() << "the table was made from glibc " << kErrnoTextsGlibc << ", this is glibc "
                 << gnu_get_libc_version() << ", whose texts say nothing about the table";
  }
  for (int err = -1; err <= 4096; ++err) {
    const char* desc = ::strerrordesc_np(err);
    if (desc == nullptr) {
      EXPECT_EQ(errnoText(err), "errno " + std::to_string(err));
      continue;
    }
    std::string want = desc;
    want[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(want[0])));
    EXPECT_EQ(errnoText(err), want) << err;
  }
#else
  GTEST_SKIP() << "the C library here is not glibc 2.32 or later, which alone describes its "
                  "messages without making any up";
#endif
}

}  // namespace
}  // namespace gows
