#include "workspace.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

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

// A tree of kDepth directories named kName under a new temporary directory,
// entered one relative step at a time, as only that reaches past PATH_MAX;
// the test's own working directory is given back at the end.
class DeepWorkingDirectory : public ::testing::Test {
 protected:
  static constexpr int kDepth = 30;
  const std::string kName = std::string(200, 'd');
  int home = -1;
  std::string top, full;

  void SetUp() override {
    home = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const char* tmpdir = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmpdir && *tmpdir ? tmpdir : "/tmp") + "/gows-test-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    char* real = ::realpath(tmpl.c_str(), nullptr);
    ASSERT_NE(real, nullptr);
    top = full = real;
    std::free(real);
    ::chmod(top.c_str(), 0755);
    ASSERT_EQ(::chdir(top.c_str()), 0);
    for (int i = 0; i < kDepth; ++i) {
      ASSERT_EQ(::mkdir(kName.c_str(), 0755), 0);
      ASSERT_EQ(::chdir(kName.c_str()), 0);
      full += "/" + kName;
    }
    ASSERT_GT(full.size(), std::size_t{PATH_MAX});
  }

  void TearDown() override {
    if (home >= 0 && ::fchdir(home) == 0) ::close(home);
    // rm walks a tree past PATH_MAX relatively.
    if (!top.empty()) {
      EXPECT_EQ(std::system(("chmod -R u+rwx '" + top + "' && rm -rf '" + top + "'").c_str()), 0);
    }
  }
};

// Whether getcwd here goes past PATH_MAX by itself, to be compared with:
// glibc's does, but not under qemu-user with a prefix for the target's
// libraries (QEMU_LD_PREFIX, as the unit tests run under it), which fails
// it there ("no such file or directory").
const bool kEmulatedWithPrefix = GOWS_EMULATED && std::getenv("QEMU_LD_PREFIX") != nullptr;
#if defined(__GLIBC__)
const bool kGetcwdGoesDeep = !kEmulatedWithPrefix;
#else
const bool kGetcwdGoesDeep = false;
#endif

TEST_F(DeepWorkingDirectory, WalkingUpFindsThePathThatGetcwdFinds) {
  Getwd walked = cwdByWalkingUp();
  EXPECT_EQ(walked.error, "");
  EXPECT_EQ(walked.dir, full);
  if (kGetcwdGoesDeep) {
    // The two must agree.
    char* cwd = ::getcwd(nullptr, 0);
    ASSERT_NE(cwd, nullptr) << errno;
    EXPECT_EQ(walked.dir, cwd);
    std::free(cwd);
  }
  // And gows's own lookup, which needs no PWD for it (getcwd, or the walk
  // where getcwd stops at PATH_MAX).
  if (!kEmulatedWithPrefix) {
    ::unsetenv("PWD");
    EXPECT_EQ(getwd().dir, full);
  }
}

TEST_F(DeepWorkingDirectory, WalkingUpPastAnAncestorThatMayNotBeReadFails) {
  // Halfway up, a directory that may be passed through but not listed. Root
  // lists anything, so the walk runs as nobody where the tests run as root.
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    // Relative to the deep directory: PATH_MAX rules out the full path.
    std::string up;
    for (int i = 0; i < kDepth / 2; ++i) up += "../";
    if (::chmod(up.c_str(), 0311) != 0) ::_exit(2);
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    Getwd walked = cwdByWalkingUp();
    std::string report = walked.error + "|" + walked.dir + "|";
    if (kGetcwdGoesDeep) {
      errno = 0;
      char* cwd = ::getcwd(nullptr, 0);
      report += cwd == nullptr ? std::to_string(errno) : std::string(cwd);
    }
    if (::write(fds[1], report.data(), report.size()) < 0) ::_exit(4);
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string report;
  char buf[512];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // glibc's own walk meets the same ancestor.
  std::string want = "getwd: permission denied||";
  if (kGetcwdGoesDeep) want += std::to_string(EACCES);
  EXPECT_EQ(report, want);
}

}  // namespace
}  // namespace gows
