#pragma once

#include <span>
#include <vector>

namespace gows {

// The environment handed to the command: `entries` in their order, without
// empty entries and without any entry whose name (the text before its first
// "=") repeats an earlier entry's name, so the first occurrence wins. Entries
// without "=" are kept as they stand.
std::vector<const char*> commandEnviron(std::span<const char* const> entries);

// The entries of a null-terminated environment block such as `environ`.
std::span<const char* const> environEntries(const char* const* block);

}  // namespace gows
