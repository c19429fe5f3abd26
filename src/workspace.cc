#include "workspace.h"

#include <dirent.h>
#include <fcntl.h>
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
  // Asking for an allocated buffer lets glibc go past PATH_MAX, which the
  // system call alone cannot; other C libraries stop there, and the walk
  // takes over.
  char* cwd = ::getcwd(nullptr, 0);
  if (cwd == nullptr && errno == ENOMEM) logFatalOutOfMemory();
  if (cwd == nullptr && (errno == ENAMETOOLONG || errno == ERANGE)) return cwdByWalkingUp();
  if (cwd == nullptr) return {{}, "getwd: " + errnoText(errno)};
  Getwd result{cwd, {}};
  std::free(cwd);
  return result;
}

namespace {

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The entry of `dir` that is `child`, or "" with `err` set to why none was
// found. With `byInode`, only the entries whose d_ino is the child's are
// looked at, each confirmed by a stat; otherwise every entry is. By the
// entry's own inode either way, not readdir's d_ino alone: that is the
// covered directory's wherever a file system is mounted on the entry. Not
// following a symbolic link, which names the child under another name.
std::string entryNamed(DIR* dir, const struct stat& child, bool byInode, int& err) {
  err = ENOENT;
  for (;;) {
    // Cleared before each readdir, so that only readdir's own failure is
    // taken for one below, never a stat's.
    errno = 0;
    const dirent* e = ::readdir(dir);
    if (e == nullptr) break;
    std::string_view name = e->d_name;
    if (name == "." || name == ".." || (byInode && e->d_ino != child.st_ino)) continue;
    struct stat st;
    if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
      err = errno;
    } else if (sameFile(st, child)) {
      err = 0;
      return std::string(name);
    }
  }
  if (errno != 0) err = errno;
  return {};
}

// The name under which the directory open as `parent` holds `child`, or the
// error that finding it met. Takes `parent` over and closes it. The entries
// are stat'ed only where their inode numbers leave no candidate (a mount
// point, a bind mount): a stat of an unrelated entry may hang on a dead
// network or FUSE mount, and costs a system call per entry.
std::string entryNaming(int parent, const struct stat& child, int& err) {
  DIR* dir = ::fdopendir(parent);
  if (dir == nullptr) {
    err = errno;
    ::close(parent);
    return {};
  }
  std::string found = entryNamed(dir, child, true, err);
  if (err != 0 && err != ENOMEM) {
    ::rewinddir(dir);
    found = entryNamed(dir, child, false, err);
  }
  ::closedir(dir);
  return found;
}

}  // namespace

Getwd cwdByWalkingUp() {
  std::string path;
  int err = 0;
  // O_PATH: the working directory itself need only be searchable, as for
  // getcwd; each parent must be read to find the child's name in it.
  int fd = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  struct stat here;
  if (fd < 0 || ::fstat(fd, &here) != 0) err = errno;
  while (err == 0) {
    int up = ::openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::close(fd);
    fd = -1;
    struct stat parent;
    if (up < 0 || ::fstat(up, &parent) != 0) {
      err = errno;
      if (up >= 0) ::close(up);
      break;
    }
    if (sameFile(parent, here)) {  // only the root is its own parent
      ::close(up);
      if (path.empty()) path.push_back('/');
      return {path, {}};
    }
    fd = ::dup(up);
    if (fd < 0) {
      err = errno;
      ::close(up);
      break;
    }
    std::string name = entryNaming(up, here, err);
    name.insert(name.begin(), '/');
    path.insert(0, name);
    here = parent;
  }
  if (fd >= 0) ::close(fd);
  if (err == ENOMEM) logFatalOutOfMemory();
  return {{}, "getwd: " + errnoText(err)};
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
