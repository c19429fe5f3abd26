#include "environ.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace gows {

std::span<const char* const> environEntries(const char* const* block) {
  std::size_t n = 0;
  if (block != nullptr) {
    while (block[n] != nullptr) ++n;
  }
  return {block, n};
}

std::vector<const char*> commandEnviron(std::span<const char* const> entries) {
  struct Named {
    std::string_view name;
    std::size_t index;
  };
  std::vector<Named> named;
  named.reserve(entries.size());
  std::vector<bool> keep(entries.size(), false);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const char* e = entries[i];
    if (e == nullptr || *e == '\0') continue;
    if (const char* eq = std::strchr(e, '=')) {
      named.push_back({std::string_view(e, static_cast<std::size_t>(eq - e)), i});
    } else {
      keep[i] = true;
    }
  }
  // Sorting by name, then by position, puts the first occurrence of each name
  // at the head of its run; this stays cheap for environments of any size.
  std::sort(named.begin(), named.end(), [](const Named& a, const Named& b) {
    return a.name != b.name ? a.name < b.name : a.index < b.index;
  });
  for (std::size_t k = 0; k < named.size(); ++k) {
    if (k == 0 || named[k].name != named[k - 1].name) keep[named[k].index] = true;
  }
  std::vector<const char*> out;
  out.reserve(entries.size() + 1);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (keep[i]) out.push_back(entries[i]);
  }
  return out;
}

}  // namespace gows
