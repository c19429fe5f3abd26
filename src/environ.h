#pragma once

#include <cstddef>
#include <span>

namespace gows {

// Turns `entries` into the environment handed to the command, in place: the
// entries keep their order, empty ones go, and so does any entry whose name
// (the text before its first "=") repeats an earlier entry's name, so the
// first occurrence wins. Entries without "=" are kept as they stand. Returns
// how many entries now lead `entries`; the rest are left over. Allocates
// only for environments far larger than usual.
std::size_t commandEnviron(std::span<const char*> entries);

// The entries of a null-terminated environment block such as `environ`.
std::span<const char*> environEntries(char** block);

}  // namespace gows
