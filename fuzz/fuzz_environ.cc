// Building the environment handed to the command.
#include <set>
#include <string>
#include <string_view>

#include "environ.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> entries = splitAtNul(data, size);
  std::vector<const char*> in;
  for (const std::string& e : entries) in.push_back(e.c_str());

  // The expected list, built the slow and obvious way.
  std::vector<const char*> want;
  std::set<std::string_view> names;
  for (const char* e : in) {
    std::string_view s = e;
    if (s.empty()) continue;
    std::size_t eq = s.find('=');
    if (eq == std::string_view::npos || names.insert(s.substr(0, eq)).second) want.push_back(e);
  }

  std::vector<const char*> out = in;
  out.resize(gows::commandEnviron(out));
  FUZZ_CHECK(out == want);  // same entries, same order, the first of each name
  for (const char* e : out) FUZZ_CHECK(*e != '\0');
  return 0;
}
