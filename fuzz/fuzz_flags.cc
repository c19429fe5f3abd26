// Option parsing over whole argument vectors.
#include <string_view>

#include "flags.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args = splitAtNul(data, size);
  std::vector<const char*> ptrs;
  for (const std::string& a : args) ptrs.push_back(a.c_str());
  gows::ParsedFlags got = gows::parseFlags(ptrs);

  if (got.stop) {
    std::string_view m = got.message;
    FUZZ_CHECK(m.empty() || m.starts_with("bad flag syntax: -") ||
               m.starts_with("flag provided but not defined: -") ||
               m.starts_with("invalid boolean value \""));
    if (m.starts_with("invalid boolean value")) {
      for (unsigned char c : m) FUZZ_CHECK(c >= 0x20 && c != 0x7f);  // the value is quoted
    }
    return 0;
  }
  FUZZ_CHECK(got.firstWord <= args.size());
  // Every word before the first command word was an option (or the "--"
  // right before it), and the last no-src among them decided the value.
  bool noSrc = false;
  bool dashdash = false;
  for (std::size_t i = 0; i < got.firstWord; ++i) {
    std::string_view a = args[i];
    FUZZ_CHECK(!dashdash);
    if (a == "--") {
      FUZZ_CHECK(i + 1 == got.firstWord);
      dashdash = true;
      continue;
    }
    FUZZ_CHECK(a.size() >= 2 && a[0] == '-');
    a.remove_prefix(a[1] == '-' ? 2 : 1);
    FUZZ_CHECK(a.starts_with("no-src"));
    if (a == "no-src") {
      noSrc = true;
    } else {
      FUZZ_CHECK(a[6] == '=');
      FUZZ_CHECK(gows::parseBool(a.substr(7), noSrc));
    }
  }
  FUZZ_CHECK(got.noSrc == noSrc);
  if (got.firstWord < args.size() && !dashdash) {
    std::string_view w = args[got.firstWord];
    FUZZ_CHECK(w.empty() || w == "-" || w[0] != '-');
  }
  return 0;
}
