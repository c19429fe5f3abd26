// Launch-overhead benchmark: gows against `env GOPATH=<root>` and the bare
// command, in one interleaved run, so that drift in the machine's load falls
// on every contender alike. Prints median wall times, their ratios, peak
// memory and, where valgrind is installed, the instructions each contender
// runs before its first execve.
//
// Usage: gows_bench GOWS [ROUNDS]

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "look_path.h"

// Times four ways of starting `true`, each as a child process with its output thrown away. main
// sets up a temporary workspace and moves into it, runs every contender once as a check, then
// times them in shuffled rounds. Samples collect in the Contender records, which the report reads
// by position. Counting under valgrind comes after the timing, so its load cannot disturb the
// samples.
extern char** environ;

namespace {

struct Contender {
  std::string name;
  std::vector<std::string> argv;  // argv[0] is the program file
  // One sample per round, appended by main.
  std::vector<double> seconds;
  long maxRssKiB = 0;
  // Stays -1 when valgrind is absent or its output has no summary line.
  long instructions = -1;
};

// The program file for `name` along PATH, "" when there is none.
std::string findOnPath(const char* name) { return gows::lookPath(name, std::getenv("PATH")).path; }

// The pointers borrow from `texts`, which must outlive the result and stay unchanged. The closing
// null is what execve needs to find the end.
std::vector<char*> pointers(const std::vector<std::string>& texts) {
  std::vector<char*> p;
  for (const std::string& t : texts) p.push_back(const_cast<char*>(t.c_str()));
  p.push_back(nullptr);
  return p;
}

// Runs argv with stdout and stderr on /dev/null; returns the wait status and
// the child's resource usage.
int spawn(const std::vector<std::string>& argv, rusage& usage) {
  // Built before the fork, so the child has only system calls left to make.
  std::vector<char*> args = pointers(argv);
  pid_t pid = ::fork();
  if (pid == 0) {
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execve(args[0], args.data(), environ);
    ::_exit(127);
  }
  int status = 0;
  ::wait4(pid, &status, 0, &usage);
  // This is the raw wait status, not an exit code: a failed execve ends in _exit(127), which
  // callers see through WEXITSTATUS.
  return status;
}

// The monotonic clock is not set back or forward with the wall clock, so differences between two
// readings are usable as durations.
double now() {
  timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Takes a copy, so sorting leaves the caller's samples in round order. Needs at least one sample.
// For 1, 2, 4, 9 it gives (2 + 4) / 2 = 3.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Instructions run before the first execve, from callgrind's summary line.
long instructionsBeforeExec(const std::string& valgrind, const std::vector<std::string>& argv) {
  // A writable array, because mkdtemp replaces the X's in place.
  char dir[] = "/tmp/gows-bench-XXXXXX";
  if (::mkdtemp(dir) == nullptr) return -1;
  std::string out = std::string(dir) + "/o";
  std::vector<std::string> cmd{valgrind, "--tool=callgrind", "--dump-before=execve",
                               "--callgrind-out-file=" + out};
  cmd.insert(cmd.end(), argv.begin(), argv.end());
  rusage usage{};
  spawn(cmd, usage);
  long count = -1;
  // The ".1" file is the dump made on entering the first execve. Bare `true` makes no such call,
  // so its count comes from the plain file written at exit and covers its whole run.
  for (const std::string& file : {out + ".1", out}) {
    std::ifstream f(file);
    for (std::string line; std::getline(f, line);) {
      if (line.rfind("summary:", 0) == 0) {
        // Skips the 8 characters of "summary:"; atol passes over the blank and stops after the
        // first number.
        count = std::atol(line.c_str() + 8);
        break;
      }
    }
    if (count >= 0) break;
  }
  std::string rm = std::string("rm -rf ") + dir;
  if (std::system(rm.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", dir);
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s GOWS [ROUNDS]\n", argv[0]);
    return 2;
  }
  // Made absolute before the chdir below, since spawn hands the path to execve, which would
  // resolve a relative one against the new directory.
  char gows[4096];
  if (::realpath(argv[1], gows) == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  int rounds = argc > 2 ? std::atoi(argv[2]) : 2000;
  std::string trueBin = findOnPath("true"), envBin = findOnPath("env");
  if (trueBin.empty() || envBin.empty()) {
    std::fprintf(stderr, "true and env must be on PATH\n");
    return 1;
  }

  // A complete workspace, so that gows writes exactly one log line.
  char root[] = "/tmp/gows-bench-ws-XXXXXX";
  if (::mkdtemp(root) == nullptr) return 1;
  std::string ws = root;
  // mkdir makes one level at a time, so "/src" has to come before "/src/app".
  for (const char* d : {"/src", "/src/app", "/pkg", "/bin"}) ::mkdir((ws + d).c_str(), 0755);
  std::string app = ws + "/src/app";
  if (::chdir(app.c_str()) != 0) return 1;
  ::setenv("PWD", app.c_str(), 1);

  // The order matters: the ratios at the end pick contenders by index, 0 to 3.
  std::vector<Contender> cs = {
      {"gows true", {gows, "true"}, {}, 0, -1},
      {"gows -no-src true", {gows, "-no-src", "true"}, {}, 0, -1},
      {"env GOPATH=<root> true", {envBin, "GOPATH=" + ws, "true"}, {}, 0, -1},
      {"true", {trueBin}, {}, 0, -1},
  };
  // An untimed trial run. Without it a contender that fails at once would still yield plausible,
  // short times.
  for (Contender& c : cs) {
    rusage u{};
    int status = spawn(c.argv, u);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "%s does not run cleanly\n", c.name.c_str());
      return 1;
    }
  }

  // A fixed seed repeats the same sequence of orders from run to run.
  std::mt19937 rng(12345);
  std::vector<size_t> order(cs.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  for (int r = 0; r < rounds; ++r) {
    // Reshuffling each round keeps any contender from always following the same neighbour, while
    // each still runs once per round.
    std::shuffle(order.begin(), order.end(), rng);
    for (size_t i : order) {
      rusage u{};
      // The interval also takes in the fork, the redirection and the wait, a cost common to all
      // contenders.
      double t0 = now();
      spawn(cs[i].argv, u);
      cs[i].seconds.push_back(now() - t0);
      // A peak over all rounds, not a median; Linux gives ru_maxrss in KiB.
      cs[i].maxRssKiB = std::max(cs[i].maxRssKiB, u.ru_maxrss);
    }
  }

  std::string valgrind = findOnPath("valgrind");
  if (!valgrind.empty()) {
    for (Contender& c : cs) c.instructions = instructionsBeforeExec(valgrind, c.argv);
  }

  size_t entries = 0;
  while (environ[entries] != nullptr) ++entries;
  std::printf("%d interleaved rounds, environment of %zu entries\n\n", rounds, entries);
  std::printf("%-24s %12s %14s %22s\n", "command", "median (us)", "peak RSS (KiB)",
              "instructions to exec");
  for (const Contender& c : cs) {
    std::printf("%-24s %12.1f %14ld %22ld\n", c.name.c_str(), median(c.seconds) * 1e6, c.maxRssKiB,
                c.instructions);
  }
  // Same order as the list above. With medians of 600 us for gows and 800 us for env, gows/env
  // prints 0.750.
  double g = median(cs[0].seconds), n = median(cs[1].seconds), e = median(cs[2].seconds),
         t = median(cs[3].seconds);
  std::printf("\nwall time:    gows/env %.3f   gows/true %.3f   gows -no-src/env %.3f\n", g / e, g / t,
              n / e);
  std::printf("peak memory:  gows/env %.3f\n",
              static_cast<double>(cs[0].maxRssKiB) / static_cast<double>(cs[2].maxRssKiB));
  // env's count is the divisor, so neither 0 nor the -1 marker may reach the division.
  if (cs[2].instructions > 0) {
    std::printf("instructions: gows/env %.3f   gows -no-src/env %.3f\n",
                static_cast<double>(cs[0].instructions) / static_cast<double>(cs[2].instructions),
                static_cast<double>(cs[1].instructions) / static_cast<double>(cs[2].instructions));
  } else {
    std::printf("instructions: valgrind is not installed\n");
  }
  // The path is a fixed template filled in by mkdtemp, so the shell needs no quoting around it.
  std::string rm = "rm -rf " + ws;
  return std::system(rm.c_str()) == 0 ? 0 : 1;
}
