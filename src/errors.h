#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace gows {

// The system's message for an error number with its first letter in lower
// case ("no such file or directory"), the same on every C library, or
// "errno N" where it has none.
std::string errnoText(int err);

// The same text written into `buf` (cut short should it not fit), for the
// paths that must not allocate. The view points into `buf`.
std::string_view errnoText(int err, std::span<char> buf);

// One message of the table that gows carries (errno_texts.cc, generated).
struct ErrnoText {
  int number;
  const char* text;
};
extern const ErrnoText kErrnoTexts[];
extern const std::size_t kErrnoTextCount;
extern const char kErrnoTextsGlibc[];  // the glibc version the table was made from

// The table's message for `err`, or nothing where it has none.
const char* errnoMessage(int err);

}  // namespace gows
