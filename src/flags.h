#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace gows {

// The launcher's one option.
inline constexpr std::string_view kNoSrcName = "no-src";
inline constexpr std::string_view kNoSrcUsage = "If src folder has to be skipped";

struct ParsedFlags {
  bool noSrc = false;
  // Index in the parsed arguments of the first command word (their size when
  // none is left).
  std::size_t firstWord = 0;
  // Parsing stopped on a problem or a help request: the launcher writes
  // `message` (if any) and the usage text, and exits with status 2.
  bool stop = false;
  std::string message;
};

// Parses the options at the front of `args` (the process arguments after the
// program's name). Parsing ends at "--" (consumed), at an empty word, at "-"
// and at a word without a leading dash; a value is only ever taken from the
// option's own word, and the last occurrence of an option wins.
ParsedFlags parseFlags(std::span<const char* const> args);

// The three-line usage text, `program` being the invocation name unchanged.
std::string usageText(std::string_view program);

// Reads a boolean option value: "1 t T TRUE true True" or "0 f F FALSE false
// False". Returns false and leaves `out` alone for anything else.
bool parseBool(std::string_view text, bool& out);

}  // namespace gows
