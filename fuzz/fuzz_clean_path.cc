// Lexical path cleaning, against a plain reference: split at "/", keep a
// stack of names, and join them again.
#include <string>
#include <vector>

#include "fuzz_common.h"
#include "look_path.h"

namespace {

std::string referenceClean(const std::string& path) {
  const bool rooted = !path.empty() && path[0] == '/';
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    std::string name = path.substr(start, slash - start);
    start = slash + 1;
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      if (!names.empty() && names.back() != "..") {
        names.pop_back();
      } else if (!rooted) {
        names.push_back(name);  // a relative path keeps its leading ".."
      }
      continue;  // and a rooted one drops those above "/"
    }
    names.push_back(name);
  }
  std::string out = rooted ? "/" : "";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += '/';
    out += names[i];
  }
  return out.empty() ? "." : out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string in(reinterpret_cast<const char*>(data), size);
  std::string out = gows::cleanPath(in);
  FUZZ_CHECK(out == referenceClean(in));
  FUZZ_CHECK(gows::cleanPath(out) == out);  // idempotent
  return 0;
}
