#include "flags.h"

#include "quote.h"

namespace gows {

bool parseBool(std::string_view text, bool& out) {
  for (std::string_view t : {"1", "t", "T", "TRUE", "true", "True"}) {
    if (text == t) return out = true, true;
  }
  for (std::string_view f : {"0", "f", "F", "FALSE", "false", "False"}) {
    if (text == f) return out = false, true;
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
    if (arg.size() < 2 || arg[0] != '-') break;
    std::string_view name = arg.substr(1);
    if (name[0] == '-') {
      if (name.size() == 1) {  // "--" ends the options and is not a command word
        ++i;
        break;
      }
      name.remove_prefix(1);
    }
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
        result.noSrc = true;
      } else if (!parseBool(value, result.noSrc)) {
        std::string quoted = quote(value);
        return fail("invalid boolean value " + quoted + " for -" + std::string(name) +
                    ": parsing " + quoted + ": invalid syntax");
      }
    } else if (name == "h" || name == "help") {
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
