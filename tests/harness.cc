/*
 * Starts one program with chosen arguments, environment, directory, user and umask, and gathers
 * what it wrote for the tests to judge. run() forks, wires descriptors 0 to 2 to in-memory files,
 * prepares the child and calls execve; once the child has ended, the parent reads those files into
 * an Outcome. The Outcome methods take the probe's standard output apart as keys and values, while
 * logMessages and stampSeconds do so for gows's log on standard error. Around a run, TempDir owns
 * the files on disk, and snapshot with difference tells what changed there.
 */
#include "harness.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace harness {

namespace {

// Whether the running test is one that GOWS_TEST_HANG (a glob of
// Suite.Name) chooses to hang: its probe then never ends, so that the
// suite's bounds on time can be shown.
bool hangChosen() {
  const char* pattern = std::getenv("GOWS_TEST_HANG");
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  if (pattern == nullptr || *pattern == '\0' || test == nullptr) return false;
  std::string name = std::string(test->test_suite_name()) + "." + test->name();
  return ::fnmatch(pattern, name.c_str(), 0) == 0;
}

// A relative TMPDIR is passed over for /tmp, since paths built from it would point elsewhere once
// the child has changed directory.
std::string tempBase() {
  const char* dir = std::getenv("TMPDIR");
  return dir != nullptr && dir[0] == '/' ? dir : "/tmp";
}

}  // namespace

TempDir::TempDir() {
  std::string tmpl = tempBase() + "/gows-test-XXXXXX";
  if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed in " + tempBase());
  // mkdtemp has put the final name into tmpl and made the directory with mode 0700; the chmod
  // below lets the other user of some runs pass.
  path_ = tmpl;
  ::chmod(path_.c_str(), 0755);
}

std::optional<std::string> otherUsersShutOut() {
  // Every directory on the way must let others pass through.
  for (fs::path dir = fs::weakly_canonical(tempBase());; dir = dir.parent_path()) {
    struct stat st;
    if (::stat(dir.c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0) {
      return "another user cannot pass through " + dir.string() + " on the way to TMPDIR (" + tempBase() +
             "), where the tests' directories are";
    }
    // The root directory is its own parent, which ends the climb. No value means that nothing is
    // in the way.
    if (dir == dir.parent_path()) return std::nullopt;
  }
}

TempDir::~TempDir() {
  // Tests leave unsearchable and read-only directories behind.
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(path_, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // The chmod comes before the iterator steps down into the directory, so a locked one can be
    // entered. Links are left out because chmod would follow them out of the tree.
    if (it->is_directory(ec) && !it->is_symlink(ec)) ::chmod(it->path().c_str(), 0700);
  }
  ::chmod(path_.c_str(), 0700);
  fs::remove_all(path_, ec);
  if (ec) {
    // Depths past PATH_MAX defeat remove_all; rm walks them relatively.
    std::string cmd = "rm -rf '" + path_ + "'";
    if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "could not remove " << path_;
  }
}

void makeDirs(const std::string& path) { fs::create_directories(path); }

void writeFile(const std::string& path, const std::string& content, unsigned mode) {
  {
    // The inner block closes the file before its mode is set, so even a 0400 file gets its
    // content, and the umask has no say in the final mode. The parent directory has to exist
    // already.
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << content;
  }
  ::chmod(path.c_str(), mode);
}

void installProbe(const std::string& path) {
  fs::create_directories(fs::path(path).parent_path());
  fs::copy_file(PROBE_BINARY, path, fs::copy_options::overwrite_existing);
  ::chmod(path.c_str(), 0755);
}

// lstat does not follow links, so a dangling link exists here, whereas isDir follows them and
// takes a link to a directory for a directory.
bool exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

bool isDir(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

unsigned modeOf(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

namespace {

// The child shares the file offset and leaves it at the end of what it wrote, so without the
// rewind nothing would be read.
std::string readAll(int fd) {
  std::string data;
  ::lseek(fd, 0, SEEK_SET);
  char buf[65536];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) data.append(buf, static_cast<std::size_t>(n));
  return data;
}

// The pointers lead into the strings of texts, so that vector must outlive them and stay
// unchanged. execve needs the closing null.
std::vector<char*> pointers(const std::vector<std::string>& texts) {
  std::vector<char*> p;
  for (const std::string& t : texts) p.push_back(const_cast<char*>(t.c_str()));
  p.push_back(nullptr);
  return p;
}

// Runs in the forked child. _exit skips the test process's exit handlers, and once descriptor 2 is
// redirected the message lands in Outcome::err.
[[noreturn]] void childFail(const char* what) {
  std::string msg = std::string("harness child: ") + what + ": " + std::strerror(errno) + "\n";
  (void)!::write(STDERR_FILENO, msg.data(), msg.size());
  ::_exit(126);
}

// The emulator's words, from the build's "|"-joined list.
std::vector<std::string> emulator() {
  std::vector<std::string> words;
  std::string_view all = GOWS_EMULATOR;
  while (!all.empty()) {
    std::size_t bar = all.find('|');
    words.emplace_back(all.substr(0, bar));
    all.remove_prefix(bar == std::string_view::npos ? all.size() : bar + 1);
  }
  return words;
}

}  // namespace

bool emulated() { return std::string_view(GOWS_EMULATOR) != ""; }

void withoutPermissionBypass(Invocation& inv) {
  if (::geteuid() == 0) inv.asUser = kNobody;
}

Outcome run(const Invocation& inv) {
  // The build tree may lie where another user cannot go (a home or a
  // temporary directory of mode 0700), so that user starts a copy.
  std::optional<TempDir> reachable;
  std::string program = inv.program;
  if (inv.asUser) {
    reachable.emplace();
    program = *reachable / fs::path(inv.program).filename().string();
    fs::copy_file(inv.program, program);
    ::chmod(program.c_str(), 0755);
  }

  // Memory files and not pipes: the child can write a lot while the parent just waits, with no
  // full pipe to block it.
  int outFd = ::memfd_create("out", 0);
  int errFd = ::memfd_create("err", 0);
  int inFd = ::memfd_create("in", 0);
  if (outFd < 0 || errFd < 0 || inFd < 0) throw std::runtime_error("memfd_create failed");
  if (::write(inFd, inv.input.data(), inv.input.size()) != static_cast<ssize_t>(inv.input.size())) {
    throw std::runtime_error("writing the input failed");
  }
  ::lseek(inFd, 0, SEEK_SET);

  std::vector<std::string> argvTexts{inv.argv0};
  argvTexts.insert(argvTexts.end(), inv.args.begin(), inv.args.end());
  // gows and its copies are programs for the emulated machine; anything
  // else a test starts is the building machine's own.
  if (emulated() && fs::path(inv.program).filename() == fs::path(GOWS_BINARY).filename()) {
    std::vector<std::string> words = emulator();
    // For args {"tool"} the list becomes the emulator's words, -0, argv0, the gows file, tool.
    // qemu-user takes the value after -0 as the program's argument zero.
    words.insert(words.end(), {"-0", inv.argv0, program});
    argvTexts.erase(argvTexts.begin());
    argvTexts.insert(argvTexts.begin(), words.begin(), words.end());
    program = words[0];
  }
  std::vector<char*> argv = pointers(argvTexts);
  if (inv.emptyArgv) argv = {nullptr};
  std::vector<std::string> envTexts = inv.env;
  if (hangChosen()) envTexts.push_back("PROBE_HANG=1");
  std::vector<char*> envp = pointers(envTexts);

  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    if (::dup2(inFd, 0) < 0 || ::dup2(outFd, 1) < 0 || ::dup2(errFd, 2) < 0) childFail("dup2");
    for (int fd : {inFd, outFd, errFd}) ::close(fd);
    ::umask(inv.umask);
    if (inv.asUser) {
      // The groups and the group id go first: after setuid the child no longer has the right to
      // change them.
      if (::setgroups(0, nullptr) != 0 || ::setgid(*inv.asUser) != 0 || ::setuid(*inv.asUser) != 0) {
        childFail("switching user");
      }
    }
    // Done after any switch of user, so the directory must be open to that user. inChild runs
    // later still, and tests rely on that to remove or lock the directory they stand in.
    if (!inv.cwd.empty() && ::chdir(inv.cwd.c_str()) != 0) childFail("chdir");
    for (const std::string& step : inv.cdSteps) {
      if (::chdir(step.c_str()) != 0) childFail("chdir step");
    }
    if (inv.inChild) inv.inChild();
    ::execve(program.c_str(), argv.data(), envp.data());
    childFail("execve");
  }
  Outcome o;
  o.pid = pid;
  int ws = 0;
  while (::waitpid(pid, &ws, 0) < 0 && errno == EINTR) {
  }
  o.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
  o.out = readAll(outFd);
  o.err = readAll(errFd);
  for (int fd : {inFd, outFd, errFd}) ::close(fd);
  return o;
}

// Output is read as key, NUL, value, NUL. With | for NUL, fd|0|fd|7| gives "0" and "7" for fd; a
// last pair without its closing NUL is ignored.
std::vector<std::string> Outcome::fields(const std::string& key) const {
  std::vector<std::string> values;
  std::size_t at = 0;
  while (at < out.size()) {
    std::size_t k = out.find('\0', at);
    if (k == std::string::npos) break;
    std::size_t v = out.find('\0', k + 1);
    if (v == std::string::npos) break;
    if (out.compare(at, k - at, key) == 0) values.push_back(out.substr(k + 1, v - k - 1));
    at = v + 1;
  }
  return values;
}

std::string Outcome::field(const std::string& key) const {
  std::vector<std::string> v = fields(key);
  return v.empty() ? std::string() : v.front();
}

bool Outcome::probeRan() const { return !fields("pid").empty(); }

// Comparing the "=" along with the name keeps GO from matching GOPATH=/a.
std::optional<std::string> Outcome::var(const std::string& name) const {
  for (const std::string& e : environ()) {
    if (e.compare(0, name.size() + 1, name + "=") == 0) return e.substr(name.size() + 1);
  }
  return std::nullopt;
}

namespace {

// Adds what lies in the directory open as `fd` (which it closes) to
// `entries`, under `prefix`. Relative to the directory, so that no depth
// is too deep to see, past PATH_MAX too.
void snapshotInto(int fd, const std::string& prefix, std::map<std::string, std::string>& entries) {
  // On success the stream owns fd and closedir closes it; on failure it must be closed by hand.
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return;
  }
  while (const dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    // A directory's entry has its modification time too, so adding a file inside marks the
    // directory as changed as well.
    std::string d = std::to_string(st.st_mode) + " " + std::to_string(st.st_size) + " " +
                    std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
    if (S_ISLNK(st.st_mode)) {  // left unfollowed
      char target[4096];
      ssize_t n = ::readlinkat(::dirfd(dir), e->d_name, target, sizeof target);
      d += " -> " + std::string(target, n > 0 ? static_cast<std::size_t>(n) : 0);
    }
    if (S_ISREG(st.st_mode)) {
      int file = ::openat(::dirfd(dir), e->d_name, O_RDONLY | O_CLOEXEC);
      if (file >= 0) {
        d += " " + readAll(file);
        ::close(file);
      }
    }
    entries[prefix + name] = d;
    if (S_ISDIR(st.st_mode)) {
      int sub = ::openat(::dirfd(dir), e->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
      if (sub >= 0) snapshotInto(sub, prefix + name + "/", entries);  // unreadable ones stay closed
    }
  }
  ::closedir(dir);
}

}  // namespace

// A directory that cannot be opened gives an empty map, just as an empty one does.
std::map<std::string, std::string> snapshot(const std::string& dir) {
  std::map<std::string, std::string> entries;
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) snapshotInto(fd, "", entries);
  return entries;
}

// Additions and changes come first in path order, then removals, so a caller comparing lists has
// to follow that order.
std::vector<std::string> difference(const std::map<std::string, std::string>& before,
                                    const std::map<std::string, std::string>& after) {
  std::vector<std::string> changes;
  for (const auto& [path, d] : after) {
    auto was = before.find(path);
    if (was == before.end()) {
      changes.push_back("+" + path);
    } else if (was->second != d) {
      changes.push_back("~" + path);
    }
  }
  for (const auto& [path, d] : before) {
    if (!after.count(path)) changes.push_back("-" + path);
  }
  return changes;
}

std::optional<long long> stampSeconds(const std::string& line) {
  // "YYYY/MM/DD hh:mm:ss "
  static const char shape[] = "dddd/dd/dd dd:dd:dd ";
  // sizeof counts the closing NUL: 21 - 1 = 20 characters, the same 20 that logMessages cuts off.
  if (line.size() < sizeof shape - 1) return std::nullopt;
  for (std::size_t i = 0; i + 1 < sizeof shape; ++i) {
    bool digit = line[i] >= '0' && line[i] <= '9';
    if (shape[i] == 'd' ? !digit : line[i] != shape[i]) return std::nullopt;
  }
  std::tm t{};
  t.tm_year = std::stoi(line.substr(0, 4)) - 1900;
  t.tm_mon = std::stoi(line.substr(5, 2)) - 1;
  t.tm_mday = std::stoi(line.substr(8, 2));
  t.tm_hour = std::stoi(line.substr(11, 2));
  t.tm_min = std::stoi(line.substr(14, 2));
  t.tm_sec = std::stoi(line.substr(17, 2));
  if (t.tm_mon > 11 || t.tm_mday < 1 || t.tm_mday > 31 || t.tm_hour > 23 || t.tm_min > 59 ||
      t.tm_sec > 60) {
    return std::nullopt;
  }
  // timegm takes the fields as UTC, whatever zone the test process has.
  return static_cast<long long>(::timegm(&t));
}

// Bad lines are reported as failures and left out, and the complete lines after them are still
// read. An empty err gives an empty list.
std::vector<std::string> logMessages(const std::string& err) {
  std::vector<std::string> messages;
  std::size_t at = 0;
  while (at < err.size()) {
    std::size_t nl = err.find('\n', at);
    if (nl == std::string::npos) {
      ADD_FAILURE() << "log output does not end in a newline: " << err;
      break;
    }
    std::string line = err.substr(at, nl - at);
    if (!stampSeconds(line)) {
      ADD_FAILURE() << "not a log line: " << line;
    } else {
      messages.push_back(line.substr(20));
    }
    at = nl + 1;
  }
  return messages;
}

}  // namespace harness
