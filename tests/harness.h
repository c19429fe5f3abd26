#pragma once
// Runs the built gows as a user would, in real temporary directories, and
// reads back what the probe recorded.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace harness {

// A fresh directory under TMPDIR (or /tmp), removed with everything in it at
// the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& rel) const { return path_ + "/" + rel; }

 private:
  std::string path_;
};

void makeDirs(const std::string& path);
void writeFile(const std::string& path, const std::string& content, unsigned mode = 0644);
// A copy of the probe at `path`, runnable by everyone.
void installProbe(const std::string& path);
bool exists(const std::string& path);     // without following a final link
bool isDir(const std::string& path);      // following links
unsigned modeOf(const std::string& path); // permission bits

struct Invocation {
  std::vector<std::string> args;  // after argument zero
  std::string argv0 = GOWS_BINARY;
  bool emptyArgv = false;         // start with no arguments at all, not even argv0
  std::string program = GOWS_BINARY;
  std::vector<std::string> env;   // the whole environment
  std::string cwd;                // where the child starts ("" stays here)
  std::vector<std::string> cdSteps;  // relative changes of directory after cwd
  std::string input;              // standard input
  unsigned umask = 022;
  std::optional<uid_t> asUser;    // switch to this user (and its group) first; the
                                  // program then runs from a copy that user can reach
  std::function<void()> inChild;  // last thing before the exec, in the child
};

struct Outcome {
  int status = -1;  // exit status, or 128 + signal number
  pid_t pid = 0;    // the child's process id
  std::string out;  // standard output
  std::string err;  // standard error

  // What the probe recorded, when it ran.
  bool probeRan() const;
  std::vector<std::string> fields(const std::string& key) const;
  std::string field(const std::string& key) const;
  std::vector<std::string> argv() const { return fields("arg"); }
  std::vector<std::string> environ() const { return fields("env"); }
  std::optional<std::string> var(const std::string& name) const;
};

Outcome run(const Invocation& inv);

// The messages of the log lines on `err`, each line checked to begin with a
// "YYYY/MM/DD hh:mm:ss " timestamp; any line without one fails the test.
std::vector<std::string> logMessages(const std::string& err);

// Timestamp of a log line, parsed: seconds since the epoch as the line's
// fields read in UTC, or nothing when the line has no valid timestamp.
std::optional<long long> stampSeconds(const std::string& line);

inline constexpr uid_t kNobody = 65534;

// Why a program run as another user could not reach the temporary
// directories (TMPDIR inside a home of mode 0700), or nothing when it can.
std::optional<std::string> otherUsersShutOut();

// Skips the test where `inv` is to run as another user, who could not reach
// its directories.
#define SKIP_IF_OTHER_USER_SHUT_OUT(inv)                                              \
  if (auto shutOut = (inv).asUser ? ::harness::otherUsersShutOut() : std::nullopt) \
  GTEST_SKIP() << *shutOut

// Whether gows, a program for another machine, runs under an emulator (as
// qemu-user), which the harness puts in front of it and its copies.
bool emulated();

// Makes `inv` run where permission bits bind: as nobody when the tests run
// as root, who passes them all, and as the caller otherwise.
void withoutPermissionBypass(Invocation& inv);

// The fatal message for a directory outside any workspace.
inline const std::string kLayoutFatal =
    "Please make sure your directory has atleast three directories at it's root - [src pkg bin]";

// The log of a run that prepares a workspace at `root` with neither pkg nor
// bin: the GOPATH line, then one line for each directory created.
inline std::vector<std::string> preparedLog(const std::string& root) {
  return {"Setting GOPATH: " + root, "Creating directory pkg", "Creating directory bin"};
}

// Every entry below `dir` (relative path to type, permission bits, size,
// modification time and link target), so that a test can tell exactly what
// a run created, changed or removed.
std::map<std::string, std::string> snapshot(const std::string& dir);

// The paths that `after` holds and `before` does not, and those changed or
// removed, each marked with "+", "~" or "-".
std::vector<std::string> difference(const std::map<std::string, std::string>& before,
                                    const std::map<std::string, std::string>& after);

// A temporary directory holding the probe as the command "tool" in `tools`.
class Gows : public ::testing::Test {
 protected:
  TempDir tmp;
  std::string tools = tmp / "tools";

  void SetUp() override { installProbe(tools + "/tool"); }

  // gows started in `cwd` as a shell would start it there.
  Invocation in(const std::string& cwd, std::vector<std::string> args) const {
    Invocation inv;
    inv.args = std::move(args);
    inv.cwd = cwd;
    inv.env = {"PATH=" + tools, "PWD=" + cwd, "TZ=UTC0"};
    return inv;
  }
};

}  // namespace harness
