#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gows {

// `s` in double quotes with backslash escapes: \" \\ \a \b \f \n \r \t \v,
// \xNN for any other control byte and for each byte that is not part of valid
// UTF-8, \uNNNN or \UNNNNNNNN for code points that do not print. Printable
// UTF-8 is kept as it stands. The result never holds a raw control byte.
std::string quote(std::string_view s);

// The bytes that `quote` turned into `q`, or nothing when `q` is not a
// double-quoted text in that escape syntax.
std::optional<std::string> unquote(std::string_view q);

}  // namespace gows
