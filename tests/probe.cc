// Stands in for the command that gows runs. It writes to standard output a
// record of how it was started: its process id, working directory, what it
// read from standard input, its argument vector and its environment, each
// field as a key and a value ended by NUL bytes, and its open descriptors.
// The exit status is taken from PROBE_EXIT when that is set. With
// PROBE_EXIT_AT_ONCE set it records nothing and exits with that status, so
// that it runs even where memory is too tight for a record; or with 99 if
// PROBE_GOPATH is set too and GOPATH is not exactly its value. With
// PROBE_HANG set it never ends, but dies with the process that started it.

#include <dirent.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <string_view>

extern char** environ;

namespace {

void field(std::string& out, const char* key, const std::string& value) {
  out += key;
  out += '\0';
  out += value;
  out += '\0';
}

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("PROBE_HANG") != nullptr) {
    // A hung command must not outlive the test that a timeout killed.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    for (;;) ::pause();
  }
  if (const char* status = std::getenv("PROBE_EXIT_AT_ONCE")) {
    const char* want = std::getenv("PROBE_GOPATH");
    const char* got = std::getenv("GOPATH");
    if (want != nullptr && (got == nullptr || std::string_view(got) != want)) return 99;
    return std::atoi(status);
  }
  std::string out;
  field(out, "pid", std::to_string(::getpid()));
  char* cwd = ::getcwd(nullptr, 0);
  field(out, "cwd", cwd != nullptr ? cwd : "");
  std::free(cwd);
  std::string input;
  char buf[4096];
  for (ssize_t n; (n = ::read(STDIN_FILENO, buf, sizeof buf)) > 0;) input.append(buf, n);
  field(out, "stdin", input);
  if (DIR* fds = ::opendir("/proc/self/fd")) {
    for (dirent* e; (e = ::readdir(fds)) != nullptr;) {
      if (e->d_name[0] == '.' || std::atoi(e->d_name) == ::dirfd(fds)) continue;
      field(out, "fd", e->d_name);
    }
    ::closedir(fds);
  }
  for (int i = 0; i < argc; ++i) field(out, "arg", argv[i]);
  for (char** e = environ; *e != nullptr; ++e) field(out, "env", *e);
  for (std::string_view rest = out; !rest.empty();) {
    ssize_t n = ::write(STDOUT_FILENO, rest.data(), rest.size());
    if (n <= 0) return 125;
    rest.remove_prefix(n);
  }
  const char* status = std::getenv("PROBE_EXIT");
  return status != nullptr ? std::atoi(status) : 0;
}
