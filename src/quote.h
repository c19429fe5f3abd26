#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace gows {

// `s` in double quotes with backslash escapes: \" \\ \a \b \f \n \r \t \v,
// \xNN for any other control byte and for each byte that is not part of valid
// UTF-8, \uNNNN or \UNNNNNNNN for code points that do not print (see
// `printable`). Printable UTF-8 is kept as it stands. The result never holds
// a raw control byte.
std::string quote(std::string_view s);

// The characters that `quote` writes as a backslash and a letter (or the
// character itself), each with that letter.
inline constexpr std::pair<char, char> kQuoteEscapes[] = {
    {'"', '"'},  {'\\', '\\'}, {'\a', 'a'}, {'\b', 'b'}, {'\f', 'f'},
    {'\n', 'n'}, {'\r', 'r'},   {'\t', 't'}, {'\v', 'v'},
};

}  // namespace gows
