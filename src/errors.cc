#include "errors.h"

#include <cstring>

namespace gows {

std::string errnoText(int err) {
  // strerrordesc_np, unlike strerror, says when a number has no message
  // instead of inventing "Unknown error N", and it never allocates.
  const char* desc = ::strerrordesc_np(err);
  std::string text;
  if (desc == nullptr) return text.append("errno ").append(std::to_string(err));
  text = desc;
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] += 'a' - 'A';
  return text;
}

}  // namespace gows
