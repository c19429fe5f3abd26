#include "workspace.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "errors.h"
#include "log.h"

namespace gows {

Getwd getwd() {
  struct stat dot;
  if (::stat(".", &dot) != 0) return {{}, "stat .: " + errnoText(errno)};
  if (const char* pwd = std::getenv("PWD"); pwd != nullptr && pwd[0] == '/') {
    struct stat st;
    if (::stat(pwd, &st) == 0 && st.st_dev == dot.st_dev && st.st_ino == dot.st_ino) {
      return {pwd, {}};
    }
  }
  // Asking for an allocated buffer lets the C library go past PATH_MAX,
  // which the system call alone cannot.
  char* cwd = ::getcwd(nullptr, 0);
  if (cwd == nullptr && errno == ENOMEM) logFatalOutOfMemory();
  if (cwd == nullptr) return {{}, "getwd: " + errnoText(errno)};
  Getwd result{cwd, {}};
  std::free(cwd);
  return result;
}

std::optional<std::string_view> rootFromPath(std::string_view dir) {
  const std::string_view marker = DIRNAMES[0];
  for (std::size_t at = dir.find(marker); at != std::string_view::npos;
       at = dir.find(marker, at + 1)) {
    std::size_t end = at + marker.size();
    bool whole = at > 0 && dir[at - 1] == '/' && (end == dir.size() || dir[end] == '/');
    if (!whole) continue;
    std::string_view root = dir.substr(0, at - 1);
    return root.empty() ? dir.substr(0, 1) : root;
  }
  return std::nullopt;
}

namespace {

// `dir` followed by "/" and `name`, without doubling a "/" that `dir`
// already ends with (as the root "/" does).
std::string below(std::string_view dir, std::string_view name) {
  std::string path(dir);
  if (path.empty() || path.back() != '/') path += '/';
  path.append(name);
  return path;
}

bool missing(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) != 0 && errno == ENOENT;
}

}  // namespace

void goPathLayout(std::string_view dir) {
  std::optional<std::string_view> root = rootFromPath(dir);
  if (!root) {
    // Asked relative to the working directory, which gows is in: a path
    // through an unsearchable ancestor, or one longer than PATH_MAX, would
    // fail for reasons that say nothing about what the directory holds.
    if (missing(std::string(DIRNAMES[0]))) {
      logFatal("Please make sure your directory has atleast three directories at it's root - " +
               dirNamesText());
    }
    root = dir;
  }
  createGoPathLayout(*root);
}

void createGoPathLayout(std::string_view root) {
  setGoPath(root);
  createDirIfNotExists(below(root, ""));
}

void setGoPath(std::string_view root) {
  std::string value(root);
  logLine("Setting GOPATH: " + value);
  // The only way it can fail here is for want of memory; going on would run
  // the command without the GOPATH just announced.
  if (::setenv("GOPATH", value.c_str(), 1) != 0 && errno == ENOMEM) logFatalOutOfMemory();
}

void createDirIfNotExists(std::string_view prefix) {
  for (std::size_t i = 1; i < DIRNAMES.size(); ++i) {
    std::string path(prefix);
    path.append(DIRNAMES[i]);
    if (!missing(path)) continue;
    logLine("Creating directory " + std::string(DIRNAMES[i]));
    ::mkdir(path.c_str(), 0777);
  }
}

std::string dirNamesText() {
  std::string text = "[";
  for (std::string_view name : DIRNAMES) {
    if (text.size() > 1) text += ' ';
    text.append(name);
  }
  text += ']';
  return text;
}

}  // namespace gows
