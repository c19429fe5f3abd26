// Lexical path cleaning.
#include <string>

#include "fuzz_common.h"
#include "look_path.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string in(reinterpret_cast<const char*>(data), size);
  std::string out = gows::cleanPath(in);
  FUZZ_CHECK(!out.empty());
  FUZZ_CHECK(gows::cleanPath(out) == out);  // idempotent
  FUZZ_CHECK(out.find("//") == std::string::npos);
  FUZZ_CHECK(out.find("/./") == std::string::npos);
  FUZZ_CHECK(out == "/" || out.back() != '/');
  FUZZ_CHECK(out == "." || !out.starts_with("./"));
  FUZZ_CHECK(!out.ends_with("/.") && !(out.size() > 1 && out.starts_with("/..") &&
                                       (out.size() == 3 || out[3] == '/')));
  FUZZ_CHECK((in.size() > 0 && in[0] == '/') == (out[0] == '/'));
  // ".." survives only at the front of a relative path.
  for (std::size_t at = out.find("/.."); at != std::string::npos; at = out.find("/..", at + 1)) {
    bool whole = at + 3 == out.size() || out[at + 3] == '/';
    if (whole) FUZZ_CHECK(out[0] != '/' && out.substr(0, at).find_first_not_of("./") == std::string::npos);
  }
  return 0;
}
