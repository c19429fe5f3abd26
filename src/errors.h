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

// The system's message for `err` as strerror_r gives it, or nothing where
// the C library has none and only makes one up ("Unknown error N", "No error
// information"). Allocates nothing; the message may be placed in `buf`.
const char* strerrorMessage(int err, std::span<char> buf);

#if GOWS_HAVE_STRERRORDESC_NP
// The same as strerrordesc_np gives it, where the C library has that.
const char* strerrordescMessage(int err);
#endif

}  // namespace gows
