#include "workspace.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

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

// Runs `body` in a child process, which may change its user, its mounts or
// its working directory freely, and gives back the report it returns.
std::string reportFromChild(const std::function<std::string()>& body) {
  int fds[2];
  if (::pipe(fds) != 0) return "pipe: " + std::to_string(errno);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    std::string report = body();
    ::_exit(::write(fds[1], report.data(), report.size()) < 0 ? 4 : 0);
  }
  ::close(fds[1]);
  std::string report;
  char buf[512];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  return report;
}

// Root passes every permission check: as nobody, permission bits bind.
bool becomeNobodyIfRoot() { return ::geteuid() != 0 || (::setgid(65534) == 0 && ::setuid(65534) == 0); }

// The walk's answer, and getcwd's where it goes this deep, as one line.
std::string walkedAndGetcwd() {
  Getwd walked = cwdByWalkingUp();
  std::string report = walked.error + "|" + walked.dir + "|";
  if (kGetcwdGoesDeep) {
    errno = 0;
    char* cwd = ::getcwd(nullptr, 0);
    report += cwd == nullptr ? std::to_string(errno) : std::string(cwd);
    std::free(cwd);
  }
  return report;
}

TEST_F(DeepWorkingDirectory, WalkingUpPastAnAncestorThatMayNotBeReadFails) {
  // Halfway up, a directory that may be passed through but not listed.
  std::string report = reportFromChild([&] {
    // Relative to the deep directory: PATH_MAX rules out the full path.
    std::string up;
    for (int i = 0; i < kDepth / 2; ++i) up += "../";
    if (::chmod(up.c_str(), 0311) != 0 || !becomeNobodyIfRoot()) return std::string("setup failed");
    return walkedAndGetcwd();
  });
  // glibc's own walk meets the same ancestor.
  std::string want = "getwd: permission denied||";
  if (kGetcwdGoesDeep) want += std::to_string(EACCES);
  EXPECT_EQ(report, want);
}

TEST_F(DeepWorkingDirectory, WalkingUpUnderAParentThatMayBeReadButNotSearchedFails) {
  // The parent lists its entries, but none of them may be looked at: the
  // error is the failed look's. (glibc's own walk drops it, and says "no
  // such file or directory", which would send a user looking for a
  // directory that is there.)
  std::string report = reportFromChild([&] {
    if (::chmod("..", 0644) != 0 || !becomeNobodyIfRoot()) return std::string("setup failed");
    Getwd walked = cwdByWalkingUp();
    return walked.error + "|" + walked.dir;
  });
  EXPECT_EQ(report, "getwd: permission denied|");
}

TEST_F(DeepWorkingDirectory, WalkingUpFromADirectoryThatMayOnlyBeSearched) {
  // Only the parents are read; the directory itself is named by its parent.
  std::string report = reportFromChild([&] {
    if (::chmod(".", 0311) != 0 || !becomeNobodyIfRoot()) return std::string("setup failed");
    return walkedAndGetcwd();
  });
  EXPECT_EQ(report, "|" + full + "|" + (kGetcwdGoesDeep ? full : ""));
}

// Whether this process's "/" is a mount point of its own: in a plain chroot
// it is not, and no mount above it can be named to be made private.
bool rootIsAMountPoint() {
  std::FILE* info = std::fopen("/proc/self/mountinfo", "re");
  if (info == nullptr) return false;
  // The fifth field of each line is the mount point, as this root sees it.
  char line[4096];
  bool found = false;
  while (!found && std::fgets(line, sizeof line, info) != nullptr) {
    char point[4096];
    found = std::sscanf(line, "%*s %*s %*s %*s %4095s", point) == 1 && std::string(point) == "/";
  }
  std::fclose(info);
  return found;
}

#define SKIP_UNLESS_MOUNTS_CAN_BE_MADE()                                               \
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a file system needs root";            \
  if (!rootIsAMountPoint())                                                             \
    GTEST_SKIP() << "/ is not a mount point here, as in a plain chroot: the test's mounts " \
                    "cannot be kept from the rest of the system"

// In a new private mount namespace, or the reason it cannot be had.
std::string privateMounts() {
  if (::unshare(CLONE_NEWNS) != 0) return "unshare: " + std::to_string(errno);
  if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return "private: " + std::to_string(errno);
  return {};
}

// The names in the working directory, in the order readdir gives them.
std::vector<std::string> entriesHere() {
  std::vector<std::string> names;
  DIR* dir = ::opendir(".");
  if (dir == nullptr) return names;
  while (const dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  return names;
}

TEST_F(DeepWorkingDirectory, WalkingUpThroughAMountPointNamesTheMountPoint) {
  SKIP_UNLESS_MOUNTS_CAN_BE_MADE();
  // A tmpfs on the deepest directory, entered and walked from below its
  // root: the parent's d_ino for the mount point is the covered directory's.
  // Beside it, symbolic links to it, at least one listed before it: the
  // walk names the directory, not a link that leads there.
  std::string report = reportFromChild([&]() -> std::string {
    if (std::string failed = privateMounts(); !failed.empty()) return failed;
    if (::chdir("..") != 0) return "chdir ..";
    for (int i = 0; i < 64; ++i) {
      std::vector<std::string> names = entriesHere();
      if (!names.empty() && names.front() != kName) break;
      if (::symlink(kName.c_str(), ("link" + std::to_string(i)).c_str()) != 0) return "symlink";
    }
    if (entriesHere().front() == kName) return "no link is listed before the directory";
    if (::mount("tmpfs", kName.c_str(), "tmpfs", 0, "mode=0755") != 0) return "mount: " + std::to_string(errno);
    if (::chdir(kName.c_str()) != 0 || ::mkdir("inside", 0755) != 0 || ::chdir("inside") != 0) return "inside";
    Getwd walked = cwdByWalkingUp();
    return walked.error + "|" + walked.dir;
  });
  EXPECT_EQ(report, "|" + full + "/inside");
}

TEST_F(DeepWorkingDirectory, WalkingUpFromABindMountNamesTheMountPoint) {
  SKIP_UNLESS_MOUNTS_CAN_BE_MADE();
  // A directory of the same file system bound onto "bound": no entry's d_ino
  // is the directory's own, and only a stat of each entry finds it.
  std::string report = reportFromChild([&]() -> std::string {
    if (std::string failed = privateMounts(); !failed.empty()) return failed;
    std::string source;
    for (int i = 0; i < kDepth; ++i) source += "../";
    source += "elsewhere";
    if (::mkdir(source.c_str(), 0755) != 0 || ::mkdir("bound", 0755) != 0) return "mkdir";
    if (::mount(source.c_str(), "bound", nullptr, MS_BIND, nullptr) != 0) return "mount: " + std::to_string(errno);
    if (::chdir("bound") != 0) return "chdir bound";
    Getwd walked = cwdByWalkingUp();
    return walked.error + "|" + walked.dir;
  });
  EXPECT_EQ(report, "|" + full + "/bound");
}

TEST_F(DeepWorkingDirectory, WalkingUpFromOneOfTwoMountsOfTheSameKindNamesThatOne) {
  SKIP_UNLESS_MOUNTS_CAN_BE_MADE();
  // Two tmpfs side by side, as the runtime directories under /run/user are:
  // their roots have the same inode number, and only the device tells them
  // apart. The walk starts in the one that readdir lists second, so that a
  // match by inode alone would name the other.
  std::string report = reportFromChild([&]() -> std::string {
    if (std::string failed = privateMounts(); !failed.empty()) return failed;
    for (const char* name : {"one", "two"}) {
      if (::mkdir(name, 0755) != 0) return "mkdir";
      if (::mount("tmpfs", name, "tmpfs", 0, "mode=0755") != 0) return "mount: " + std::to_string(errno);
    }
    struct stat one, two;
    if (::stat("one", &one) != 0 || ::stat("two", &two) != 0) return "stat";
    if (one.st_ino != two.st_ino) return "the two roots' inode numbers differ here";
    std::vector<std::string> names = entriesHere();
    if (names.size() != 2) return "not two entries";
    std::string want = full + "/" + names[1];
    if (::chdir(names[1].c_str()) != 0) return "chdir";
    Getwd walked = cwdByWalkingUp();
    // By the last name alone: the whole paths are thousands of characters long.
    return walked.error + "|" + (walked.dir == want ? "the second one" : walked.dir.substr(walked.dir.rfind('/') + 1));
  });
  EXPECT_EQ(report, "|the second one");
}

struct Traced {
  bool traced = false;  // whether the child could be traced at all
  bool ok = false;      // what the body returned
  long calls = 0;       // the system calls it made
};

// The system calls that `body` makes, counted by tracing it in a child
// process, which tells how the body ended by the signal it stops with.
Traced systemCallsOf(const std::function<bool()>& body) {
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(3);
    ::raise(SIGSTOP);
    ::raise(body() ? SIGUSR1 : SIGUSR2);
    ::_exit(0);
  }
  Traced result;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) return result;
  ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  long stops = 0;
  while (::ptrace(PTRACE_SYSCALL, pid, nullptr, nullptr) == 0 && ::waitpid(pid, &status, 0) == pid &&
         WIFSTOPPED(status)) {
    int sig = WSTOPSIG(status);
    if (sig == (SIGTRAP | 0x80)) {
      ++stops;
    } else if (sig == SIGUSR1 || sig == SIGUSR2) {
      result = {true, sig == SIGUSR1, stops / 2};
      break;
    }
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return result;
}

TEST_F(DeepWorkingDirectory, WalkingUpLooksOnlyAtTheEntriesThatMayBeTheChild) {
  if (GOWS_EMULATED) GTEST_SKIP() << "qemu-user cannot be traced";
  // 5000 directories side by side at the bottom of the tree, the walk
  // started in the one that readdir lists last: a stat of each entry on the
  // way would be 5000 calls, where the walk up the whole tree takes a few
  // hundred.
  for (int i = 0; i < 5000; ++i) ASSERT_EQ(::mkdir(("s" + std::to_string(i)).c_str(), 0755), 0);
  std::string last = entriesHere().back();
  ASSERT_EQ(::chdir(last.c_str()), 0);
  std::string want = full + "/" + last;

  Traced walk = systemCallsOf([&] { return cwdByWalkingUp().dir == want; });
  if (!walk.traced) GTEST_SKIP() << "this process may not trace its child (ptrace is refused here)";
  EXPECT_TRUE(walk.ok) << "the walk did not find " << want;
  EXPECT_LT(walk.calls, 1000) << "the walk made " << walk.calls << " system calls";
  std::printf("the walk out of 5000 siblings made %ld system calls\n", walk.calls);
}

}  // namespace
}  // namespace gows
