#pragma once

#include <string>
#include <string_view>

namespace gows {

// The shortest path naming the same file as `path` by lexical processing
// alone: repeated slashes collapse, "." elements go, an element followed by
// ".." goes with it, ".." right after a leading "/" goes, and no trailing "/"
// remains. The empty path cleans to ".".
std::string cleanPath(std::string_view path);

struct LookResult {
  std::string path;   // the program file to run
  std::string error;  // non-empty when the search failed; then `path` is empty
};

// Resolves a command name to a program file. A name holding "/" is used as it
// stands; any other is searched along `pathVar` (the value of PATH, or null
// when it is unset), an empty element meaning the current directory. A file
// qualifies when it is not a directory and has any execute bit set.
LookResult lookPath(std::string_view name, const char* pathVar);

}  // namespace gows
