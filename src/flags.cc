/*
 * Walks the leading option words with one index, cutting each into a name and an optional value,
 * and leaves the index on the first command word. A malformed word, an unknown name, a bad value
 * or a help request returns at once with stop set. On that path firstWord is still 0 and noSrc
 * holds whatever earlier words set, so callers test stop first.
 */
#include "flags.h"

#include <utility>

#include "quote.h"

namespace gows {

bool parseBool(std::string_view text, bool& out) {
  static constexpr std::pair<std::string_view, bool> words[] = {
      {"1", true},  {"t", true},  {"T", true},  {"TRUE", true},   {"true", true},   {"True", true},
      {"0", false}, {"f", false}, {"F", false}, {"FALSE", false}, {"false", false}, {"False", false},
  };
  for (const auto& [word, value] : words) {
    if (text == word) {
      out = value;
      return true;
    }
  }
  return false;
}

ParsedFlags parseFlags(std::span<const char* const> args) {
  ParsedFlags result;
  auto fail = [&](std::string message) {
    result.stop = true;
    result.message = std::move(message);
    return result;
  };
  std::size_t i = 0;
  for (; i < args.size(); ++i) {
    std::string_view arg = args[i];
    // The size test comes first so that arg[0] is never read from an empty word; "" and "-" are
    // left unconsumed as the first command word.
    if (arg.size() < 2 || arg[0] != '-') break;
    std::string_view name = arg.substr(1);
    if (name[0] == '-') {
      if (name.size() == 1) {  // "--" ends the options and is not a command word
        ++i;
        break;
      }
      name.remove_prefix(1);
    }
    // "---no-src" arrives here as "-no-src" and "--=" as "=", so both are refused.
    if (name.empty() || name[0] == '-' || name[0] == '=') {
      return fail("bad flag syntax: " + std::string(arg));
    }
    // The search starts after the name's first character, which is never "="
    // here, so a value may itself hold "=".
    std::size_t eq = name.find('=');
    bool hasValue = eq != std::string_view::npos;
    std::string_view value = hasValue ? name.substr(eq + 1) : std::string_view();
    if (hasValue) name = name.substr(0, eq);

    if (name == kNoSrcName) {
      if (!hasValue) {
        // The following word is not taken as a value: in "-no-src true", "true" is the command
        // word at index 1.
        result.noSrc = true;
      } else if (!parseBool(value, result.noSrc)) {
        std::string quoted = quote(value);
        return fail("invalid boolean value " + quoted + " for -" + std::string(name) +
                    ": parsing " + quoted + ": invalid syntax");
      }
    } else if (name == "h" || name == "help") {
      // With no message the launcher prints the usage text alone; a value, as in "-h=1", is
      // ignored.
      return fail("");
    } else {
      return fail("flag provided but not defined: -" + std::string(name));
    }
  }
  result.firstWord = i;
  return result;
}

std::string usageText(std::string_view program) {
  std::string text = "Usage of ";
  text.append(program);
  text += ":\n  -";
  text.append(kNoSrcName);
  text += "\n    \t";
  text.append(kNoSrcUsage);
  text += '\n';
  return text;
}

}  // namespace gows
