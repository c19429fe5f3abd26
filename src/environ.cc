#include "environ.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace gows {

std::span<const char* const> environEntries(const char* const* block) {
  std::size_t n = 0;
  if (block != nullptr) {
    while (block[n] != nullptr) ++n;
  }
  return {block, n};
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

}  // namespace

std::vector<const char*> commandEnviron(std::span<const char* const> entries) {
  std::vector<const char*> out;
  out.reserve(entries.size() + 1);
  // An open-addressing set of the names seen so far, holding positions in
  // `out`: every command start pays for this, so it stays linear and, for
  // environments of ordinary size, off the heap.
  struct Slot {
    std::uint32_t hash;
    std::uint32_t index;  // position in `out` plus one; 0 marks a free slot
  };
  std::size_t size = 16;
  while (size < 2 * entries.size()) size *= 2;
  Slot onStack[256];
  std::vector<Slot> onHeap;
  Slot* table = onStack;
  if (size > std::size(onStack)) {
    onHeap.resize(size);
    table = onHeap.data();
  } else {
    std::fill_n(onStack, size, Slot{0, 0});
  }
  const std::size_t mask = size - 1;

  for (const char* e : entries) {
    if (e == nullptr || *e == '\0') continue;
    std::size_t len = 0;
    std::uint32_t h = 0;
    if (!hashName(e, len, h)) {
      out.push_back(e);
      continue;
    }
    std::size_t at = h & mask;
    bool seen = false;
    for (; table[at].index != 0; at = (at + 1) & mask) {
      // An earlier entry has this name when it starts with the same bytes
      // and its first "=" comes right after them.
      const char* other = out[table[at].index - 1];
      if (table[at].hash == h && std::memcmp(other, e, len) == 0 && other[len] == '=') {
        seen = true;
        break;
      }
    }
    if (seen) continue;
    table[at] = {h, static_cast<std::uint32_t>(out.size() + 1)};
    out.push_back(e);
  }
  return out;
}

}  // namespace gows
