#pragma once
// The inverse of the quoting in messages, for tests that read a quoted name
// back to its bytes.

#include <optional>
#include <string>
#include <string_view>

namespace gows {

// The bytes that `quote` turned into `q`, or nothing when `q` is not a
// double-quoted text in that escape syntax.
std::optional<std::string> unquote(std::string_view q);

}  // namespace gows
