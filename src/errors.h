#pragma once

#include <span>
#include <string>
#include <string_view>

namespace gows {

// The system's message for an error number with its first letter in lower
// case ("no such file or directory"), or "errno N" where it has none.
std::string errnoText(int err);

// The same text written into `buf` (cut short should it not fit), for the
// paths that must not allocate. The view points into `buf`.
std::string_view errnoText(int err, std::span<char> buf);

}  // namespace gows
