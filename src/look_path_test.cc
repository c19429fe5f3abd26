/*
 * Covers the lexical path cleaning and the failures of the command search. The search tests
 * compare whole error strings, which also fixes how the name is quoted and which reason is given.
 */
#include "look_path.h"

#include <gtest/gtest.h>

namespace gows {
namespace {

TEST(CleanPath, Table) {
  // In "a/../../b" the first ".." removes "a"; the second finds nothing to remove and is kept,
  // giving "../b". Under a leading "/" it is dropped instead, so "/../../x" gives "/x".
  const std::pair<const char*, const char*> cases[] = {
      {"", "."},
      {".", "."},
      {"./", "."},
      {"/", "/"},
      {"//", "/"},
      {"abc", "abc"},
      {"./go", "go"},
      {"abc/", "abc"},
      {"a//b///c", "a/b/c"},
      {"/usr//bin/./go", "/usr/bin/go"},
      {"a/./b/.", "a/b"},
      {"a/b/../c", "a/c"},
      {"a/../../b", "../b"},
      {"../../x", "../../x"},
      {"..", ".."},
      {"a/..", "."},
      {"/..", "/"},
      {"/../../x", "/x"},
      {"/a/b/../../..", "/"},
      {"//usr/bin//", "/usr/bin"},
      {".../x", ".../x"},
      {"..a/b", "..a/b"},
      {"a/b/c/../../d/", "a/d"},
  };
  for (const auto& [in, want] : cases) {
    EXPECT_EQ(cleanPath(in), want) << "cleanPath(\"" << in << "\")";
    EXPECT_EQ(cleanPath(want), want) << "clean is idempotent on " << want;
  }
}

TEST(LookPath, FailsAtOnceWithoutPath) {
  for (const char* path : {static_cast<const char*>(nullptr), ""}) {
    LookResult r = lookPath("sh", path);
    EXPECT_EQ(r.path, "");
    EXPECT_EQ(r.error, R"(exec: "sh": executable file not found in $PATH)");
  }
}

TEST(LookPath, QuotesTheNameInItsErrors) {
  EXPECT_EQ(lookPath("no\nsuch\x01", "/nonexistent").error,
            R"(exec: "no\nsuch\x01": executable file not found in $PATH)");
  // A name with a slash bypasses PATH, so the reason is the stat error of the name itself.
  EXPECT_EQ(lookPath("./no such", "/bin").error,
            R"(exec: "./no such": stat ./no such: no such file or directory)");
  // The root directory exists, but a directory never qualifies as a program, and that is reported
  // as EACCES.
  EXPECT_EQ(lookPath("/", "/bin").error, R"(exec: "/": permission denied)");
}

}  // namespace
}  // namespace gows
