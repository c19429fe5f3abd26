#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace gows {

// The marker that identifies a workspace, then the directories created on
// demand under its root, in that order.
inline constexpr std::array<std::string_view, 3> DIRNAMES = {"src", "pkg", "bin"};

struct Getwd {
  std::string dir;    // absolute path of the working directory
  std::string error;  // non-empty when it could not be determined
};

// The working directory: PWD when it is absolute and names the same file as
// ".", so a directory reached through a symbolic link keeps the shell's path;
// otherwise the system's current directory.
Getwd getwd();

// The working directory's absolute path, found by walking up from "."
// through ".." and naming each directory by the entry of its parent that has
// its device and inode; this reaches past PATH_MAX on every C library. An
// error, such as an ancestor that may not be read, comes back in the
// "getwd: ..." form; running out of memory ends in the fatal line.
Getwd cwdByWalkingUp();

// The workspace root as `dir`'s path alone shows it: the path before its
// first component that is exactly "src", or "/" when that component stands
// at the file-system root. Nothing when no component is "src".
std::optional<std::string_view> rootFromPath(std::string_view dir);

// Finds the root of the workspace that `dir` belongs to and prepares it with
// createGoPathLayout. Ends the process with the fatal layout message when
// neither the path nor the directory itself holds a `src`.
void goPathLayout(std::string_view dir);

// setGoPath(root), then createDirIfNotExists under the root.
void createGoPathLayout(std::string_view root);

// Logs "Setting GOPATH: <root>" and sets GOPATH, replacing an existing entry
// where it stands or adding one at the end.
void setGoPath(std::string_view root);

// Creates each missing name of DIRNAMES after the first under `prefix` (a
// directory path ending in "/"), announcing each before it is made. Entries
// that exist, whatever they are, and failures are left alone.
void createDirIfNotExists(std::string_view prefix);

// DIRNAMES as a list: "[src pkg bin]".
std::string dirNamesText();

}  // namespace gows
