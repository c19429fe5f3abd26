#pragma once

#include <cstddef>

namespace gows {

struct CodeRange {
  char32_t lo, hi;  // both included
};

// The code points that print, in ascending order and apart: those whose
// general category is a letter, mark, number, punctuation or symbol, and
// U+0020 SPACE. Generated from the Unicode Character Database.
extern const CodeRange kPrintableRanges[];
extern const std::size_t kPrintableRangeCount;

// Whether `cp` is shown as it stands in a quoted text. Everything else
// (controls, format characters, separators other than U+0020, surrogates,
// private use, unassigned code points) is escaped.
bool printable(char32_t cp);

}  // namespace gows
