// gows driving the real Go toolchain in GOPATH mode.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "harness.h"

using namespace harness;
using Strings = std::vector<std::string>;

namespace {

// The directory holding `go` on the caller's PATH, or "" when there is none.
std::string goDirectory() {
  const char* path = std::getenv("PATH");
  std::string_view dirs = path != nullptr ? path : "";
  // An entry ends at the next ':' or, when find returns npos, at the end of the string. The min
  // keeps the last step within bounds: for "/a:/b" the first pass drops 3 characters, and the
  // second would drop 3 of the remaining 2. Empty entries are skipped.
  while (!dirs.empty()) {
    std::string dir(dirs.substr(0, dirs.find(':')));
    if (!dir.empty() && ::access((dir + "/go").c_str(), X_OK) == 0) return dir;
    dirs.remove_prefix(std::min(dirs.size(), dir.size() + 1));
  }
  return "";
}

class GoToolchain : public ::testing::Test {
 protected:
  TempDir tmp;
  // Initialized from `tmp`, so it must stay declared after it.
  std::string ws = tmp / "ws";
  std::string goDir = goDirectory();

  void SetUp() override {
    // Where the variable is set, a missing toolchain is a failure, so that these tests cannot drop
    // out as skips unnoticed. Both this and the skip below return before anything is written, and
    // the test body does not run.
    if (goDir.empty() && std::getenv("GOWS_REQUIRE_GO") != nullptr) {
      FAIL() << "GOWS_REQUIRE_GO is set but there is no go on PATH";
    }
    if (goDir.empty()) {
      GTEST_SKIP() << "no go on PATH: install the Go toolchain (apt-get install golang-go) "
                      "to run these tests";
    }
    makeDirs(ws + "/src/greet");
    makeDirs(ws + "/src/hello/deeper/still");
    makeDirs(tmp / "home");
    writeFile(ws + "/src/greet/greet.go",
              "package greet\n\nfunc Hello(name string) string { return \"Hello, \" + name }\n");
    writeFile(ws + "/src/greet/greet_test.go",
              "package greet\n\nimport \"testing\"\n\n"
              "func TestHello(t *testing.T) {\n"
              "\tif got := Hello(\"gows\"); got != \"Hello, gows\" {\n"
              "\t\tt.Fatalf(\"Hello = %q\", got)\n\t}\n}\n");
    writeFile(ws + "/src/hello/hello.go",
              "package main\n\nimport (\n\t\"fmt\"\n\n\t\"greet\"\n)\n\n"
              "func main() { fmt.Println(greet.Hello(\"workspace\")) }\n");
  }

  // gows run in `cwd` with a private Go cache and home, in GOPATH mode.
  Invocation go(const std::string& cwd, Strings args) const {
    Invocation inv;
    inv.args = std::move(args);
    inv.cwd = cwd;
    // PWD names the same directory as `cwd`, so getwd keeps this spelling even if the temporary
    // directory is reached through a symbolic link, and the tests can compare paths with `ws` as
    // text.
    inv.env = {"PATH=" + goDir + ":/usr/bin:/bin", "PWD=" + cwd, "HOME=" + tmp / "home",
               "GOCACHE=" + tmp / "cache", "GO111MODULE=off", "GOFLAGS=", "CGO_ENABLED=0"};
    return inv;
  }
};

TEST_F(GoToolchain, InstallBuildsIntoTheWorkspace) {
  Outcome o = run(go(ws + "/src/hello", {"go", "install"}));
  ASSERT_EQ(o.status, 0) << o.err;
  Strings log = logMessages(o.err);
  EXPECT_EQ(log, preparedLog(ws));
  ASSERT_TRUE(exists(ws + "/bin/hello"));

  Invocation hello;
  // The greeting comes from the `greet` package, so this output also shows that its import was
  // resolved under the workspace's src.
  hello.program = hello.argv0 = ws + "/bin/hello";
  Outcome h = run(hello);
  EXPECT_EQ(h.status, 0);
  EXPECT_EQ(h.out, "Hello, workspace\n");
}

TEST_F(GoToolchain, EnvReportsTheRootFromDeepInside) {
  Outcome o = run(go(ws + "/src/hello/deeper/still", {"go", "env", "GOPATH"}));
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, ws + "\n");
}

TEST_F(GoToolchain, TestFindsPackagesThroughGopath) {
  // `greet` is an import path, not a directory under the working one, so go finds it only through
  // GOPATH.
  Outcome o = run(go(ws + "/src/hello", {"go", "test", "greet"}));
  EXPECT_EQ(o.status, 0) << o.out << o.err;
  EXPECT_EQ(o.out.rfind("ok  \tgreet", 0), 0u) << o.out;
}

TEST_F(GoToolchain, NoSrcLeavesTheCallersGopath) {
  Invocation inv = go(ws + "/src/hello", {"-no-src", "go", "env", "GOPATH"});
  inv.env.push_back("GOPATH=" + tmp / "mine");
  auto before = snapshot(ws);
  Outcome o = run(inv);
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, tmp / "mine" + "\n");
  // No log lines here, and below no new pkg or bin: the workspace is not prepared.
  EXPECT_EQ(o.err, "");
  EXPECT_TRUE(difference(before, snapshot(ws)).empty());
}

TEST_F(GoToolchain, ModuleModeErrorReachesTheCallerAsGoWritesIt) {
  // Without the caller's GO111MODULE=off, go looks for a go.mod and stops:
  // gows neither hides that nor turns module mode off on its own.
  Invocation inv = go(ws + "/src/hello", {"go", "install"});
  // Removes only an entry equal to this text, so it must match the one in go() exactly; otherwise
  // the run stays in GOPATH mode.
  std::erase(inv.env, "GO111MODULE=off");
  Outcome o = run(inv);

  // Copied after the erase, so both runs are in module mode; with GOPATH added as gows sets it,
  // their error output can be compared whole.
  Invocation direct = inv;
  direct.program = direct.argv0 = goDir + "/go";
  direct.args = {"install"};
  direct.env.push_back("GOPATH=" + ws);
  Outcome d = run(direct);
  ASSERT_NE(d.status, 0);
  EXPECT_TRUE(d.err.find("go.mod") != std::string::npos || d.err.find("main module") != std::string::npos)
      << d.err;

  EXPECT_EQ(o.status, d.status);
  // gows's own lines first, then go's own words, unchanged.
  std::size_t logEnd = 0;
  // Each pass steps over one newline, leaving logEnd at the first character after gows's lines.
  for (std::size_t i = 0; i < preparedLog(ws).size(); ++i) logEnd = o.err.find('\n', logEnd) + 1;
  EXPECT_EQ(logMessages(o.err.substr(0, logEnd)), preparedLog(ws));
  EXPECT_EQ(o.err.substr(logEnd), d.err);
  EXPECT_FALSE(exists(ws + "/bin/hello"));
}

TEST_F(GoToolchain, FailingBuildGivesTheToolchainsStatus) {
  makeDirs(ws + "/src/broken");
  // The called function is itself named `undefined`, hence the doubled word in the compiler's
  // message expected below.
  writeFile(ws + "/src/broken/broken.go", "package main\n\nfunc main() { undefined() }\n");
  Outcome o = run(go(ws + "/src/broken", {"go", "build"}));

  Invocation direct = go(ws + "/src/broken", {"build"});
  direct.program = direct.argv0 = goDir + "/go";
  direct.env.push_back("GOPATH=" + ws);
  Outcome d = run(direct);
  ASSERT_NE(d.status, 0);
  // Compared with a direct run, so no particular exit number is assumed.
  EXPECT_EQ(o.status, d.status);
  EXPECT_NE(o.err.find("undefined: undefined"), std::string::npos) << o.err;
}

}  // namespace
