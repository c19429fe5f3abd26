#include "printable.h"

#include <algorithm>

namespace gows {

bool printable(char32_t cp) {
  // Only a message that is being quoted gets here; a binary search over the
  // few hundred ranges costs nothing at start-up.
  const CodeRange* end = kPrintableRanges + kPrintableRangeCount;
  const CodeRange* r = std::upper_bound(kPrintableRanges, end, cp,
                                        [](char32_t c, const CodeRange& range) { return c < range.lo; });
  return r != kPrintableRanges && cp <= r[-1].hi;
}

}  // namespace gows
