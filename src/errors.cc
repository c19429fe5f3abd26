#include "errors.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace gows {
namespace {

// strerror_r comes in two forms: GNU's returns the message, which may or
// may not lie in the buffer; POSIX's (musl, or glibc without _GNU_SOURCE)
// fills the buffer and returns 0 on success.
[[maybe_unused]] const char* fromStrerror(const char* message, char*) { return message; }
[[maybe_unused]] const char* fromStrerror(int failed, char* buf) { return failed == 0 ? buf : nullptr; }

bool startsWith(const char* text, std::string_view prefix) {
  return std::strncmp(text, prefix.data(), prefix.size()) == 0;
}

}  // namespace

const char* strerrorMessage(int err, std::span<char> buf) {
  if (buf.empty()) return nullptr;
  buf[0] = '\0';
  const char* message = fromStrerror(::strerror_r(err, buf.data(), buf.size()), buf.data());
  if (message == nullptr || *message == '\0') return nullptr;
  // What glibc writes for a number it has no message for: "Unknown error N".
  if (startsWith(message, "Unknown error ")) {
    char number[16];
    std::string_view n(number, std::to_chars(number, number + sizeof number, err).ptr);
    if (std::string_view(message + 14) == n) return nullptr;
  }
  // And musl, for every such number.
  if (std::string_view(message) == "No error information") return nullptr;
  return message;
}

#if GOWS_HAVE_STRERRORDESC_NP
// strerrordesc_np, unlike strerror, says when a number has no message
// instead of inventing one, and it never allocates.
const char* strerrordescMessage(int err) { return ::strerrordesc_np(err); }
#endif

std::string_view errnoText(int err, std::span<char> buf) {
  std::size_t n = 0;
  auto put = [&](std::string_view text) {
    std::size_t k = std::min(text.size(), buf.size() - n);
    std::copy_n(text.data(), k, buf.data() + n);
    n += k;
  };
#if GOWS_HAVE_STRERRORDESC_NP
  const char* desc = strerrordescMessage(err);
#else
  char scratch[128];  // beyond the longest of the system's messages
  const char* desc = strerrorMessage(err, scratch);
#endif
  if (desc != nullptr) {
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
