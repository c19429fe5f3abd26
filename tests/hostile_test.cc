// gows under hostile conditions: odd working directories, file-system
// states, huge or malformed inputs. Each run must end with the documented
// message and status, and may create nothing but pkg and bin.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>
#include <filesystem>

#include "harness.h"

using namespace harness;
using Strings = std::vector<std::string>;

namespace {

// Creates `count` nested directories named `name` below `base`, and `leaf`
// in the last of them unless it is empty, one relative step at a time, as
// only that can build a path longer than PATH_MAX.
void makeDeep(const std::string& base, const std::string& name, int count, const std::string& leaf = "") {
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(base.c_str()) != 0) ::_exit(1);
    for (int i = 0; i < count; ++i) {
      if (::mkdir(name.c_str(), 0755) != 0 || ::chdir(name.c_str()) != 0) ::_exit(1);
    }
    ::_exit(leaf.empty() || ::mkdir(leaf.c_str(), 0755) == 0 ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(Gows, WorkingDirectoryDeeperThanPathMax) {
  const std::string name(200, 'd');
  const int depth = 30;  // about 6000 bytes of path
  std::string ws = tmp / "ws";
  makeDirs(ws + "/src");
  makeDeep(ws + "/src", name, depth);
  std::string full = ws + "/src";
  for (int i = 0; i < depth; ++i) full += "/" + name;
  ASSERT_GT(full.size(), 4096u);

  Invocation inv = in(ws + "/src", {"tool", "go"});
  inv.cdSteps.assign(depth, name);
  inv.env[1] = "PWD=" + full;  // what a shell would hold
  auto before = snapshot(ws);
  Outcome o = run(inv);
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(logMessages(o.err), preparedLog(ws));
  EXPECT_EQ(o.var("GOPATH"), ws);
  EXPECT_EQ(o.argv(), (Strings{"tool", "go"}));
  EXPECT_EQ(difference(before, snapshot(ws)), (Strings{"+bin", "+pkg"}));

}

TEST_F(Gows, DirectoryOutOfReachByItsPathIsAskedForSrcItself) {
  // With no "src" on the path, the directory itself is asked whether it
  // holds one. Its absolute path cannot be looked up here (an ancestor the
  // caller may not search; more than PATH_MAX bytes), which must not pass
  // for an answer.
  const std::string name(200, 'd');
  const int depth = 30;
  struct Case {
    const char* name;
    bool withSrc;
    bool deep;
  };
  const Case cases[] = {
      {"unsearchable parent, no src", false, false},
      {"unsearchable parent, src present", true, false},
      {"deeper than PATH_MAX, no src", false, true},
      {"deeper than PATH_MAX, src present", true, true},
  };
  std::string skipped;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir t;
    std::string locked = t / "locked", dir = locked + "/plain";
    makeDirs(dir);
    Invocation inv = in(dir, {"tool"});
    if (c.deep) {
      makeDeep(dir, name, depth, c.withSrc ? "src" : "");
      inv.cdSteps.assign(depth, name);
      for (int i = 0; i < depth; ++i) dir += "/" + name;
      inv.env[1] = "PWD=" + dir;
    } else {
      // Entered first, then locked, as the caller's shell could be.
      withoutPermissionBypass(inv);
      // Only the cases that need another user are left out; the others run.
      if (auto shutOut = inv.asUser ? otherUsersShutOut() : std::nullopt) {
        skipped += std::string(skipped.empty() ? "" : "; ") + c.name + " (" + *shutOut + ")";
        continue;
      }
      ASSERT_TRUE(::chown(locked.c_str(), kNobody, kNobody) == 0 || ::geteuid() != 0);
      ASSERT_TRUE(::chown((locked + "/plain").c_str(), kNobody, kNobody) == 0 || ::geteuid() != 0);
      inv.inChild = [locked] { ::chmod(locked.c_str(), 0); };
      if (c.withSrc) makeDirs(dir + "/src");
    }
    auto before = snapshot(t.path());
    Outcome o = run(inv);
    ::chmod(locked.c_str(), 0755);
    Strings log = logMessages(o.err);
    if (c.withSrc) {
      EXPECT_EQ(o.status, 0) << o.err;
      EXPECT_TRUE(o.probeRan());
      // pkg and bin are asked for by their full paths, which cannot be
      // looked up: they count as present and are left alone.
      EXPECT_EQ(log, Strings{"Setting GOPATH: " + dir});
      EXPECT_EQ(o.var("GOPATH"), dir);
    } else {
      EXPECT_EQ(o.status, 1);
      EXPECT_EQ(log, Strings{kLayoutFatal});
      EXPECT_FALSE(o.probeRan());
      EXPECT_TRUE(difference(before, snapshot(t.path())).empty());
    }
  }
  if (!skipped.empty()) GTEST_SKIP() << "the other cases ran; skipped: " << skipped;
}

TEST_F(Gows, UnsearchableParentStillFindsTheWorkspace) {
  std::string ws = tmp / "ws";
  makeDirs(ws + "/src/a");
  ASSERT_TRUE(::chown(ws.c_str(), kNobody, kNobody) == 0 || ::geteuid() != 0);
  Invocation inv = in(ws + "/src/a", {"tool"});
  withoutPermissionBypass(inv);
  SKIP_IF_OTHER_USER_SHUT_OUT(inv);
  std::string src = ws + "/src";
  // Entered first, then locked: PWD can no longer be looked up, and the
  // directory is found through the system instead.
  inv.inChild = [src] { ::chmod(src.c_str(), 0); };
  auto before = snapshot(ws);
  Outcome o = run(inv);
  ::chmod(src.c_str(), 0755);  // restored before the tree is compared
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(logMessages(o.err), preparedLog(ws));
  EXPECT_EQ(difference(before, snapshot(ws)), (Strings{"+bin", "+pkg"}));
}

TEST_F(Gows, ReadOnlyRootStillRunsTheCommand) {
  std::string ws = tmp / "ws";
  makeDirs(ws + "/src/a");
  ::chmod(ws.c_str(), 0555);
  Invocation inv = in(ws + "/src/a", {"tool"});
  withoutPermissionBypass(inv);
  SKIP_IF_OTHER_USER_SHUT_OUT(inv);
  auto before = snapshot(ws);
  Outcome o = run(inv);
  EXPECT_EQ(o.status, 0) << o.err;
  // Each creation is announced, then fails without a word.
  EXPECT_EQ(logMessages(o.err), preparedLog(ws));
  EXPECT_TRUE(o.probeRan());
  EXPECT_TRUE(difference(before, snapshot(ws)).empty());
}

TEST_F(Gows, LogLinesWaitForANonBlockingStandardErrorThatIsFull) {
  // A parent may leave standard error a non-blocking pipe; nearly full, it
  // takes none of the log line at first, and the line must still arrive
  // whole once the reader catches up.
  std::string ws = tmp / "ws", calm = tmp / "calm";
  makeDirs(ws + "/src/a");
  makeDirs(calm + "/src/a");
  // What the same run costs where standard error takes every line at once;
  // the wait may add no more than a little CPU time and a few wake-ups.
  // A loop that spins or sleeps in short steps instead of polling adds up
  // to the 600 ms it waits in CPU time, or as many wake-ups as it sleeps;
  // a busy machine adds far less than that to either.
  auto used = [] {
    rusage r{};
    ::getrusage(RUSAGE_CHILDREN, &r);
    return std::pair<double, long>{r.ru_utime.tv_sec + r.ru_stime.tv_sec +
                                       (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6,
                                   r.ru_nvcsw};
  };
  auto start = used();
  ASSERT_EQ(run(in(calm + "/src/a", {"tool"})).status, 0);
  auto mid = used();
  int p[2];
  ASSERT_EQ(::pipe2(p, O_NONBLOCK | O_CLOEXEC), 0);
  const int capacity = ::fcntl(p[1], F_GETPIPE_SZ);
  ASSERT_GT(capacity, 0);
  const std::string filler(static_cast<std::size_t>(capacity) - 5, 'f');
  ASSERT_EQ(::write(p[1], filler.data(), filler.size()), static_cast<ssize_t>(filler.size()));

  Invocation inv = in(ws + "/src/a", {"tool"});
  const int w = p[1];
  inv.inChild = [w] {
    if (::dup2(w, STDERR_FILENO) < 0) ::_exit(126);
  };
  std::string got;
  std::thread reader([&] {
    // Late, so that gows meets the pipe full; it reads to the end, when the
    // parent's copy of the writing end is closed too.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    pollfd r{p[0], POLLIN, 0};
    char buf[4096];
    for (;;) {
      ssize_t n = ::read(p[0], buf, sizeof buf);
      if (n > 0) {
        got.append(buf, static_cast<std::size_t>(n));
      } else if (n == 0) {
        break;
      } else if (errno == EAGAIN) {
        ::poll(&r, 1, 10000);
      } else {
        break;
      }
    }
  });
  Outcome o = run(inv);
  auto end = used();
  ::close(w);
  reader.join();
  ::close(p[0]);
  EXPECT_EQ(o.status, 0);
  EXPECT_TRUE(o.probeRan());
  EXPECT_LT(end.first - mid.first, 1.5 * (mid.first - start.first) + 0.3) << "seconds of CPU time while waiting";
  EXPECT_LT(end.second - mid.second, (mid.second - start.second) + 30) << "wake-ups while waiting";
  ASSERT_EQ(got.substr(0, filler.size()), filler);
  EXPECT_EQ(logMessages(got.substr(filler.size())), preparedLog(ws));
}

TEST_F(Gows, ArgumentsAndEnvironmentNearTheSystemLimit) {
  // The kernel takes single strings of up to 128 KiB, and about 2 MiB in all.
  Strings args{"tool"};
  for (int i = 0; i < 10; ++i) args.push_back(std::string(131071 - 1, static_cast<char>('a' + i)));
  Invocation inv = in(tmp.path(), {});
  inv.args = {"-no-src"};
  inv.args.insert(inv.args.end(), args.begin(), args.end());
  for (int i = 0; i < 20000; ++i) inv.env.push_back("V" + std::to_string(i % 15000) + "=" + std::to_string(i));
  Outcome o = run(inv);
  EXPECT_EQ(o.status, 0) << o.err.substr(0, 200);
  EXPECT_EQ(o.argv(), args);
  // qemu-user rebuilds the environment it hands a program: reversed, each
  // name once, and its last value.
  if (emulated()) return;
  Strings env = o.environ();
  ASSERT_EQ(env.size(), 3u + 15000u);
  EXPECT_EQ(env[3], "V0=0");
  EXPECT_EQ(env.back(), "V14999=14999");
}

// The outcomes of `inv` under address-space limits from `fromKiB` up by
// `stepKiB` until the command runs (the probe's 42) or `toKiB` is passed,
// from the first run that got as far as gows's own code: the fatal line (1)
// or the command (42, or 99 without the GOPATH announced). Below that not
// even the C library's start-up can run, which is before gows has any say.
std::vector<std::pair<int, Outcome>> underMemoryLimits(Invocation inv, int fromKiB, int stepKiB, int toKiB) {
  std::vector<std::pair<int, Outcome>> outcomes;
  for (int kib = fromKiB; kib <= toKiB; kib += stepKiB) {
    inv.inChild = [kib] {
      // The kernel takes an environment of up to a quarter of the stack limit.
      rlimit stack{}, as{rlim_t(kib) << 10, rlim_t(kib) << 10};
      ::getrlimit(RLIMIT_STACK, &stack);
      stack.rlim_cur = std::min<rlim_t>(stack.rlim_max, 256 << 20);
      if (::setrlimit(RLIMIT_STACK, &stack) != 0 || ::setrlimit(RLIMIT_AS, &as) != 0) ::_exit(125);
    };
    Outcome o = run(inv);
    if (outcomes.empty() && o.status != 1 && o.status != 42 && o.status != 99) continue;
    outcomes.emplace_back(kib, o);
    if (o.status == 42) break;
  }
  return outcomes;
}

// The sanitizers' shadow memory needs far more address space than any of
// these limits, and an emulator's own memory would count under them.
#define SKIP_UNLESS_MEMORY_CAN_BE_LIMITED()                                                          \
  if (GOWS_SANITIZED) GTEST_SKIP() << "the sanitizers' shadow memory needs more address space than the limits allow"; \
  if (emulated()) GTEST_SKIP() << "qemu-user's own memory counts under the limit, so the limits would not measure gows"

TEST_F(Gows, TooLittleMemoryEndsInTheFatalLineOrTheCommand) {
  SKIP_UNLESS_MEMORY_CAN_BE_LIMITED();
  std::string ws = tmp / "ws";
  makeDirs(ws + "/src");
  makeDirs(ws + "/pkg");
  makeDirs(ws + "/bin");
  struct Mode {
    const char* name;
    Strings args;
    bool setsGopath;
  };
  const Mode modes[] = {
      {"default", {"tool"}, true},
      {"-no-src", {"-no-src", "tool"}, false},
  };
  Invocation inv = in(ws + "/src", {});
  inv.env.push_back("PROBE_EXIT_AT_ONCE=42");
  inv.env.push_back("");  // PROBE_GOPATH, for the modes that set GOPATH
  for (int i = 0; i < 300000; ++i) inv.env.push_back("V" + std::to_string(i) + "=1");
  for (const Mode& m : modes) {
    SCOPED_TRACE(m.name);
    inv.args = m.args;
    // The probe exits with 99 rather than 42 when it lacks the GOPATH announced.
    inv.env[4] = m.setsGopath ? "PROBE_GOPATH=" + ws : "";
    // Steps fine enough to meet each allocation on the way failing in turn
    // (setting GOPATH grows the C library's copy of the list).
    auto outcomes = underMemoryLimits(inv, 4 << 10, 128, 64 << 10);
    ASSERT_FALSE(outcomes.empty());
    EXPECT_EQ(outcomes.back().second.status, 42) << "ample memory runs the command";
    for (const auto& [kib, o] : outcomes) {
      SCOPED_TRACE(std::to_string(kib) + " KiB");
      Strings log = logMessages(o.err);
      Strings before = m.setsGopath ? Strings{"Setting GOPATH: " + ws} : Strings{};
      if (o.status == 42) {
        EXPECT_EQ(log, before);
      } else {
        EXPECT_EQ(o.status, 1);
        // Whatever was done before memory ran out, then the one fatal line.
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), "cannot allocate memory");
        log.pop_back();
        EXPECT_TRUE(log.empty() || log == before);
      }
    }
    std::printf("%s: the fatal line from %d KiB, the command from %d KiB\n", m.name, outcomes.front().first,
                outcomes.back().first);
  }
}

TEST_F(Gows, WorkingDirectoryBeyondTheMemoryLeftIsTheFatalLine) {
  SKIP_UNLESS_MEMORY_CAN_BE_LIMITED();
  // 400 steps of 250 bytes and no PWD: the C library finds the working
  // directory by walking up to the root, in a buffer of the path's size,
  // or (where its getcwd stops at PATH_MAX, as musl's does) gows's own walk
  // does. Steps of a page, so that some limit fails the walk's own C-level
  // allocations (the directory stream), not only the C++ strings.
  std::string ws = tmp / "ws";
  makeDirs(ws + "/src");
  const std::string name(250, 'd');
  const int depth = 400;
  makeDeep(ws + "/src", name, depth);
  Invocation inv = in(ws + "/src", {"tool"});
  inv.cdSteps.assign(depth, name);
  inv.env = {"PATH=" + tools, "TZ=UTC0", "PROBE_EXIT_AT_ONCE=42", "PROBE_GOPATH=" + ws};
  auto outcomes = underMemoryLimits(inv, 128, 4, 64 << 10);
  ASSERT_FALSE(outcomes.empty());
  EXPECT_EQ(outcomes.back().second.status, 42) << "ample memory runs the command";
  bool fatalAlone = false;
  for (const auto& [kib, o] : outcomes) {
    SCOPED_TRACE(std::to_string(kib) + " KiB");
    if (o.status == 42) continue;
    EXPECT_EQ(o.status, 1) << o.err;
    Strings log = logMessages(o.err);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "cannot allocate memory");
    fatalAlone = fatalAlone || log.size() == 1;
  }
  EXPECT_TRUE(fatalAlone) << "no limit let gows start and then failed the working directory's lookup";
}

TEST_F(Gows, TooLargeForTheCommandIsTheSystemsRefusal) {
  // A long root makes the GOPATH entry larger than what the command's start
  // saves (gows's own name and path), so an environment that just lets gows
  // start leaves no room for the command.
  std::string ws = tmp / std::string(200, 'w');
  makeDirs(ws + "/src");
  makeDirs(ws + "/pkg");
  makeDirs(ws + "/bin");
  auto withFiller = [&](std::size_t bytes) {
    Invocation inv = in(ws + "/src", {"tool"});
    for (int i = 0; bytes > 0; ++i) {
      std::size_t n = std::min<std::size_t>(bytes, 100000);
      inv.env.push_back("F" + std::to_string(i) + "=" + std::string(n, 'f'));
      bytes -= n;
    }
    return inv;
  };
  // The largest filler with which gows itself still starts.
  std::size_t lo = 0, hi = 4u << 20;
  while (hi - lo > 1) {
    std::size_t mid = (lo + hi) / 2;
    (run(withFiller(mid)).status == 126 ? hi : lo) = mid;
  }
  Outcome o = run(withFiller(lo));
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(logMessages(o.err), (Strings{"Setting GOPATH: " + ws, "argument list too long"}));
  EXPECT_FALSE(o.probeRan());
}

TEST_F(Gows, PathWithThousandsOfOddElements) {
  writeFile(tmp / "afile", "", 0755);
  makeDirs(tmp / "x/y");
  std::string path;
  for (int i = 0; i < 5000; ++i) path += "/n" + std::to_string(i) + ":";
  path += "::" + tmp / "afile" + ":" + tmp / "afile/" + ":" + tmp / "x/../x//y/..//" + ":///" + ":";
  path += tmp / "x/y/../../tools";  // reaches the probe only through ".."
  Invocation inv = in(tmp.path(), {"-no-src", "tool", "ok"});
  inv.env[0] = "PATH=" + path;
  Outcome o = run(inv);
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.argv(), (Strings{"tool", "ok"}));
  EXPECT_TRUE(o.var("PATH") == path);  // handed on unchanged
}

TEST_F(Gows, NonUtf8BytesPassThroughUnchanged) {
  std::string ws = tmp / "ws\xff\xfe";
  std::string cwd = ws + "/src/\x80\x01\n";
  makeDirs(cwd);
  std::string oddTools = tmp / "bin\xc3";
  installProbe(oddTools + "/t\xe9");
  Invocation inv = in(cwd, {"t\xe9", "\xff", "a\nb", ""});
  inv.env = {"PATH=" + oddTools, "PWD=" + cwd, "E\xff=\xfe\x01", "GOPATH=\xc0\xaf"};
  Outcome o = run(inv);
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(logMessages(o.err), preparedLog(ws));
  EXPECT_EQ(o.argv(), (Strings{"t\xe9", "\xff", "a\nb", ""}));
  Strings env = o.environ(), want{"PATH=" + oddTools, "PWD=" + cwd, "E\xff=\xfe\x01", "GOPATH=" + ws};
  if (emulated()) {
    // qemu-user hands its program the environment in reverse order.
    std::sort(env.begin(), env.end());
    std::sort(want.begin(), want.end());
  }
  EXPECT_EQ(env, want);
  EXPECT_EQ(o.field("cwd"), cwd);
  EXPECT_TRUE(isDir(ws + "/pkg"));

  Outcome missing = run(in(cwd, {"-no-src", "n\xff\x01o"}));
  EXPECT_EQ(logMessages(missing.err), Strings{"exec: \"n\\xff\\x01o\": executable file not found in $PATH"});
}

TEST_F(Gows, StartedWithoutAnyArguments) {
  if (emulated()) GTEST_SKIP() << "qemu-user cannot start a program without any arguments, not even its name";
  makeDirs(tmp / "ws/src");
  Invocation inv = in(tmp / "ws/src", {});
  inv.emptyArgv = true;
  Outcome o = run(inv);
  EXPECT_EQ(o.status, 2);
  // Recent kernels hand such a program one empty argument as its name.
  const std::string usage = ":\n  -no-src\n    \tIf src folder has to be skipped\n";
  EXPECT_TRUE(o.err == "no command to run\nUsage of " + usage ||
              o.err == "no command to run\nUsage of gows" + usage)
      << o.err;
  EXPECT_FALSE(exists(tmp / "ws/pkg"));
}

}  // namespace
