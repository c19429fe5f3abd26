#include "look_path.h"

#include <sys/stat.h>

#include <cerrno>

#include "errors.h"
#include "quote.h"

namespace gows {

std::string cleanPath(std::string_view path) {
  if (path.empty()) return ".";
  const bool rooted = path[0] == '/';
  const std::size_t n = path.size();
  std::string out;
  out.reserve(n);
  std::size_t r = 0;
  // out[0:dotdot] is the part a ".." can no longer remove.
  std::size_t dotdot = 0;
  if (rooted) {
    out += '/';
    r = dotdot = 1;
  }
  while (r < n) {
    if (path[r] == '/') {
      ++r;
    } else if (path[r] == '.' && (r + 1 == n || path[r + 1] == '/')) {
      ++r;
    } else if (path[r] == '.' && path[r + 1] == '.' && (r + 2 == n || path[r + 2] == '/')) {
      r += 2;
      if (out.size() > dotdot) {
        std::size_t w = out.size() - 1;
        while (w > dotdot && out[w] != '/') --w;
        out.resize(w);
      } else if (!rooted) {
        if (!out.empty()) out += '/';
        out += "..";
        dotdot = out.size();
      }
    } else {
      if (out.size() != (rooted ? 1 : 0)) out += '/';
      for (; r < n && path[r] != '/'; ++r) out += path[r];
    }
  }
  if (out.empty()) return ".";
  return out;
}

namespace {

// Whether cleanPath would return `path` unchanged; most PATH candidates are
// already clean, and this spares them the rebuilding.
bool isClean(std::string_view path) {
  if (path.empty() || path.back() == '/') return path == "/";
  std::size_t start = 0;  // beginning of the current element
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != '/') continue;
    std::string_view element = path.substr(start, i - start);
    if (element == "." || element == ".." || (element.empty() && i > 0)) return false;
    start = i + 1;
  }
  return true;
}

// 0 when `file` is a program file to run; -1 when it exists but is a directory
// or has no execute bit; otherwise the status query's errno.
int checkExecutable(const char* file) {
  struct stat st;
  if (::stat(file, &st) != 0) return errno;
  if (S_ISDIR(st.st_mode) || (st.st_mode & 0111) == 0) return -1;
  return 0;
}

LookResult notFound(std::string_view name, std::string_view reason) {
  LookResult result;
  result.error = "exec: " + quote(name) + ": ";
  result.error.append(reason);
  return result;
}

}  // namespace

LookResult lookPath(std::string_view name, const char* pathVar) {
  if (name.find('/') != std::string_view::npos) {
    std::string file(name);
    int err = checkExecutable(file.c_str());
    if (err > 0) return notFound(name, "stat " + file + ": " + errnoText(err));
    if (err < 0) return notFound(name, errnoText(EACCES));
    return {std::move(file), {}};
  }
  // Unset and empty PATH alike give no element; otherwise every ":" ends
  // one, so a leading, doubled or trailing ":" yields an empty element.
  std::string_view dirs = pathVar != nullptr ? pathVar : "";
  std::string candidate;
  for (bool more = !dirs.empty(); more;) {
    std::size_t colon = dirs.find(':');
    std::string_view dir = dirs.substr(0, colon);
    candidate.assign(dir.empty() ? std::string_view(".") : dir);
    candidate += '/';
    candidate.append(name);
    if (!isClean(candidate)) candidate = cleanPath(candidate);
    if (checkExecutable(candidate.c_str()) == 0) return {std::move(candidate), {}};
    more = colon != std::string_view::npos;
    if (more) dirs.remove_prefix(colon + 1);
  }
  return notFound(name, "executable file not found in $PATH");
}

}  // namespace gows
