// Finding the workspace root from a path.
#include <string>
#include <string_view>

#include "fuzz_common.h"
#include "workspace.h"

namespace {

bool srcComponentAt(std::string_view path, std::size_t slash) {
  return path.substr(slash, 4) == "/src" && (slash + 4 == path.size() || path[slash + 4] == '/');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string path(reinterpret_cast<const char*>(data), size);
  std::optional<std::string_view> root = gows::rootFromPath(path);
  std::size_t first = std::string::npos;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (srcComponentAt(path, i)) {
      first = i;
      break;
    }
  }
  if (first == std::string::npos) {
    FUZZ_CHECK(!root.has_value());
    return 0;
  }
  FUZZ_CHECK(root.has_value());
  FUZZ_CHECK(!root->empty());
  if (first == 0) {
    FUZZ_CHECK(*root == "/");  // a workspace at the file-system root
  } else {
    // A prefix of the path ending right before its first "/src" component.
    FUZZ_CHECK(*root == std::string_view(path).substr(0, first));
  }
  return 0;
}
