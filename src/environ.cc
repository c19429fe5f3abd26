#include "environ.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

namespace gows {

std::span<const char*> environEntries(char** block) {
  std::size_t n = 0;
  if (block != nullptr) {
    while (block[n] != nullptr) ++n;
  }
  // Only the pointers are ever rearranged, never the texts they point to.
  return {const_cast<const char**>(block), n};
}

namespace {

// Hashes the name at the start of `entry` and sets `len` to its length.
// Returns false when the entry holds no "=" and so has no name.
bool hashName(const char* entry, std::size_t& len, std::uint32_t& hash) {
  std::uint32_t h = 2166136261u;
  std::size_t i = 0;
  for (; entry[i] != '=' && entry[i] != '\0'; ++i) {
    h = (h ^ static_cast<unsigned char>(entry[i])) * 16777619u;
  }
  len = i;
  hash = h;
  return entry[i] == '=';
}

// Whether `other` has the name that makes up the first `len` bytes of
// `entry`. The names of `entry` hold neither "=" nor NUL, so `other` is read
// no further than its own first "=" or end.
bool sameName(const char* other, const char* entry, std::size_t len) {
  for (std::size_t i = 0; i < len; ++i) {
    if (other[i] != entry[i]) return false;
  }
  return other[len] == '=';
}

}  // namespace

std::size_t commandEnviron(std::span<const char*> entries) {
  // An open-addressing set of the names kept so far, each slot the position
  // of a kept entry plus one (0 marks a free slot): every command start pays
  // for this, so it stays linear and, for environments of ordinary size, off
  // the heap. The names themselves are compared rather than stored hashes,
  // and the load stays at most two thirds, so that a huge environment needs
  // few bytes per entry.
  using Slot = std::uint32_t;
  std::size_t size = 16;
  while (size < entries.size() + entries.size() / 2 + 1) size *= 2;
  Slot onStack[512];
  std::unique_ptr<Slot[]> onHeap;
  Slot* table = onStack;
  if (size > std::size(onStack)) {
    onHeap.reset(new Slot[size]);
    table = onHeap.get();
  }
  std::fill_n(table, size, 0);
  const std::size_t mask = size - 1;

  std::size_t kept = 0;
  for (const char* e : entries) {
    if (e == nullptr || *e == '\0') continue;
    std::size_t len = 0;
    std::uint32_t h = 0;
    if (hashName(e, len, h)) {
      std::size_t at = h & mask;
      bool seen = false;
      for (; table[at] != 0; at = (at + 1) & mask) {
        if (sameName(entries[table[at] - 1], e, len)) {
          seen = true;
          break;
        }
      }
      if (seen) continue;
      table[at] = static_cast<Slot>(kept + 1);
    }
    // Only ever moves an entry forward, over one already passed.
    entries[kept++] = e;
  }
  return kept;
}

}  // namespace gows
