#include "errors.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace gows {

std::string_view errnoText(int err, std::span<char> buf) {
  std::size_t n = 0;
  auto put = [&](std::string_view text) {
    std::size_t k = std::min(text.size(), buf.size() - n);
    std::copy_n(text.data(), k, buf.data() + n);
    n += k;
  };
  // strerrordesc_np, unlike strerror, says when a number has no message
  // instead of inventing "Unknown error N", and it never allocates.
  if (const char* desc = ::strerrordesc_np(err); desc != nullptr) {
    put(desc);
    if (n > 0 && buf[0] >= 'A' && buf[0] <= 'Z') buf[0] += 'a' - 'A';
  } else {
    char number[16];
    put("errno ");
    put({number, std::to_chars(number, number + sizeof number, err).ptr});
  }
  return {buf.data(), n};
}

std::string errnoText(int err) {
  char buf[128];  // beyond the longest of the system's messages
  return std::string(errnoText(err, buf));
}

}  // namespace gows
