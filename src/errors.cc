#include "errors.h"

#include <algorithm>
#include <charconv>

namespace gows {

const char* errnoMessage(int err) {
  // Searched in order rather than switched on: a number that two names share
  // on some machine is then only the first name's, never a duplicate case.
  for (std::size_t i = 0; i < kErrnoTextCount; ++i) {
    if (kErrnoTexts[i].number == err) return kErrnoTexts[i].text;
  }
  return nullptr;
}

std::string_view errnoText(int err, std::span<char> buf) {
  std::size_t n = 0;
  auto put = [&](std::string_view text) {
    std::size_t k = std::min(text.size(), buf.size() - n);
    std::copy_n(text.data(), k, buf.data() + n);
    n += k;
  };
  if (const char* message = errnoMessage(err)) {
    put(message);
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
