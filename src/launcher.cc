// gows: runs a command with GOPATH set to the workspace that the working
// directory belongs to, creating the workspace's missing pkg and bin first.

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <new>
#include <span>
#include <string>

#include "environ.h"
#include "errors.h"
#include "flags.h"
#include "log.h"
#include "look_path.h"
#include "workspace.h"

int main(int argc, char** argv) {
  using namespace gows;
  // Every allocation on the way to the exec ends, when it fails, in the one
  // fatal line instead of an exception that nothing could usefully catch.
  std::set_new_handler(logFatalOutOfMemory);
  const char* program = argc > 0 ? argv[0] : "gows";
  char** rest = argc > 0 ? argv + 1 : argv;  // null-terminated, like argv
  std::span<const char* const> args(rest, argc > 0 ? argc - 1 : 0);

  ParsedFlags flags = parseFlags(args);
  if (flags.stop) {
    if (!flags.message.empty()) flags.message += '\n';
    writeAll(STDERR_FILENO, flags.message + usageText(program));
    return 2;
  }

  char* const* words = rest + flags.firstWord;
  if (words[0] == nullptr) {
    writeAll(STDERR_FILENO, "no command to run\n" + usageText(program));
    return 2;
  }

  if (!flags.noSrc) {
    Getwd wd = getwd();
    if (!wd.error.empty()) logFatal(wd.error);
    goPathLayout(wd.dir);
  }

  LookResult resolved = lookPath(words[0], std::getenv("PATH"));
  if (!resolved.error.empty()) logFatal(resolved.error);

  // The environment block is this process's own, and it is about to be
  // replaced: it is trimmed where it lies rather than copied.
  std::span<const char*> env = environEntries(environ);
  if (std::size_t kept = commandEnviron(env); kept < env.size()) env[kept] = nullptr;
  ::execve(resolved.path.c_str(), words, const_cast<char* const*>(env.data()));
  logFatal(errnoText(errno));
}
