#include "quote.h"

#include <cstdint>

#include "printable.h"

namespace gows {
namespace {

// Length of the valid UTF-8 sequence at the start of `s` and its code point,
// or 0 when the first byte does not begin one (overlong forms, surrogates and
// code points past U+10FFFF are not valid).
std::size_t decodeUtf8(std::string_view s, char32_t& cp) {
  auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  auto cont = [&](std::size_t i) { return i < s.size() && (b(i) & 0xC0) == 0x80; };
  unsigned char c = b(0);
  if (c < 0x80) {
    cp = c;
    return 1;
  }
  if (c >= 0xC2 && c <= 0xDF && cont(1)) {
    cp = (c & 0x1F) << 6 | (b(1) & 0x3F);
    return 2;
  }
  if (c >= 0xE0 && c <= 0xEF && cont(1) && cont(2)) {
    cp = (c & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
    if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4 && cont(1) && cont(2) && cont(3)) {
    cp = (c & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F);
    if (cp < 0x10000 || cp > 0x10FFFF) return 0;
    return 4;
  }
  return 0;
}

// The letter that follows the backslash for `cp`, or 0 when it has none.
char escapeFor(char32_t cp) {
  for (auto [c, e] : kQuoteEscapes) {
    if (cp == static_cast<unsigned char>(c)) return e;
  }
  return 0;
}

constexpr char kHex[] = "0123456789abcdef";

void appendHex(std::string& out, char prefix, std::uint32_t v, int digits) {
  out += '\\';
  out += prefix;
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kHex[(v >> shift) & 0xF];
}

}  // namespace

std::string quote(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  out += '"';
  for (std::size_t i = 0; i < s.size();) {
    char32_t cp = 0;
    std::size_t len = decodeUtf8(s.substr(i), cp);
    if (len == 0) {
      appendHex(out, 'x', static_cast<unsigned char>(s[i]), 2);
      ++i;
      continue;
    }
    if (char e = escapeFor(cp)) {
      out += '\\';
      out += e;
    } else if (printable(cp)) {
      out.append(s.substr(i, len));
    } else if (cp < 0x80) {
      appendHex(out, 'x', cp, 2);
    } else if (cp < 0x10000) {
      appendHex(out, 'u', cp, 4);
    } else {
      appendHex(out, 'U', cp, 8);
    }
    i += len;
  }
  out += '"';
  return out;
}

}  // namespace gows
