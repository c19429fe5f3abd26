#include "workspace.h"

#include <gtest/gtest.h>

namespace gows {
namespace {

TEST(RootFromPath, Table) {
  const std::pair<const char*, const char*> cases[] = {
      {"/home/u/ws/src/hello/app", "/home/u/ws"},
      {"/home/u/ws/src", "/home/u/ws"},
      {"/home/u/ws/src/", "/home/u/ws"},
      {"/a/src/b/src/c", "/a"},
      {"/a/mysrc/b/src/c", "/a/mysrc/b"},
      {"/a/srcs/src", "/a/srcs"},
      {"/src/app", "/"},
      {"/src", "/"},
      {"//src/x", "/"},
      {"/a//src", "/a/"},
  };
  for (const auto& [dir, want] : cases) {
    std::optional<std::string_view> got = rootFromPath(dir);
    ASSERT_TRUE(got.has_value()) << dir;
    EXPECT_EQ(*got, want) << dir;
  }
  for (const char* none : {"/", "/home/u/ws", "/home/u/mysrc/app", "/home/u/srcs/x",
                           "/a/src_b", "/a/.src", "/a/SRC/b", "src/x", ""}) {
    EXPECT_FALSE(rootFromPath(none).has_value()) << none;
  }
}

TEST(DirNames, ListForm) { EXPECT_EQ(dirNamesText(), "[src pkg bin]"); }

}  // namespace
}  // namespace gows
