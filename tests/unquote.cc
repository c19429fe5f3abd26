/*
 * Decodes a double-quoted text in one pass from left to right: plain bytes are copied, and a
 * backslash is looked up first in the table of letter escapes, then read as a hex escape of fixed
 * width. Malformed input yields nullopt, never a partial result.
 */
#include "unquote.h"

#include <cstdint>

#include "quote.h"

namespace gows {
namespace {

// The character that a backslash and `e` stand for, or 0 when none.
char escaped(char e) {
  for (auto [c, letter] : kQuoteEscapes) {
    if (e == letter) return c;
  }
  return 0;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Relies on the caller to reject surrogates and values above 0x10FFFF. For example, 0x20AC takes
// the three-byte branch and gives E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | cp >> 18);
    out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::optional<std::string> unquote(std::string_view q) {
  // A lone quote is both front and back, so the size test must reject it before size() - 2 wraps.
  if (q.size() < 2 || q.front() != '"' || q.back() != '"') return std::nullopt;
  q = q.substr(1, q.size() - 2);
  std::string out;
  for (std::size_t i = 0; i < q.size();) {
    char c = q[i];
    if (c == '"') return std::nullopt;
    if (c != '\\') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 >= q.size()) return std::nullopt;
    char e = q[i + 1];
    i += 2;
    if (char c = escaped(e)) {
      out += c;
      continue;
    }
    int digits = e == 'x' ? 2 : e == 'u' ? 4 : e == 'U' ? 8 : 0;
    if (digits == 0 || i + digits > q.size()) return std::nullopt;
    std::uint32_t v = 0;
    for (int k = 0; k < digits; ++k) {
      int h = hexValue(q[i + k]);
      if (h < 0) return std::nullopt;
      // Eight digits just fill the 32 bits.
      v = v << 4 | static_cast<std::uint32_t>(h);
    }
    i += digits;
    if (e == 'x') {
      out += static_cast<char>(v);
    } else {
      if (v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return std::nullopt;
      appendUtf8(out, v);
    }
  }
  return out;
}

}  // namespace gows
