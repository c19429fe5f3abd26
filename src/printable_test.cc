/*
 * Tests the lookup of printable code points against the generated range table, then the table's
 * own shape. The lookup is a binary search that looks at a single candidate range, so its answers
 * hold only while the ranges are sorted and do not overlap; the second test checks that for the
 * whole table.
 */
#include "printable.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace gows {
namespace {

// Code points are taken in neighbouring pairs where possible, since an error of one in a range's
// end shows only there: 0x0377 prints and 0x0378 does not. 0x0000 lies below the first range, the
// case where the search has no earlier range to look at. The rows marked as new in 15.0 that print
// need a table made from Unicode 15.0 data or later.
TEST(Printable, BothSidesOfCategoryBoundaries) {
  struct Case {
    char32_t cp;
    bool prints;
    const char* what;
  };
  const Case cases[] = {
      {0x0000, false, "NUL, Cc"},
      {0x001F, false, "last C0 control"},
      {0x0020, true, "SPACE, the one Zs that prints"},
      {0x007E, true, "tilde, Sm"},
      {0x007F, false, "DEL, Cc"},
      {0x009F, false, "last C1 control"},
      {0x00A0, false, "no-break space, Zs"},
      {0x00A1, true, "inverted exclamation mark, Po"},
      {0x00AD, false, "soft hyphen, Cf"},
      {0x00AE, true, "registered sign, So"},
      {0x0300, true, "combining grave accent, Mn"},
      {0x0377, true, "last letter before a gap in Greek"},
      {0x0378, false, "unassigned, Cn"},
      {0x05FB, false, "unassigned in Hebrew"},
      {0x0890, false, "Arabic pound mark above, Cf"},
      {0x0898, true, "Arabic small high word al-juz, Mn"},
      {0x08E2, false, "Arabic disputed end of ayah, Cf"},
      {0x0A45, false, "unassigned in Gurmukhi"},
      {0x200B, false, "zero width space, Cf"},
      {0x2028, false, "line separator, Zl"},
      {0x2029, false, "paragraph separator, Zp"},
      {0x3000, false, "ideographic space, Zs"},
      {0x3400, true, "first of CJK extension A"},
      {0x4DBF, true, "last of CJK extension A"},
      {0x9FFF, true, "last of the CJK unified ideographs"},
      {0xD800, false, "first surrogate, Cs"},
      {0xDFFF, false, "last surrogate"},
      {0xE000, false, "first private use, Co"},
      {0xF8FF, false, "last private use of the BMP"},
      {0xF900, true, "first CJK compatibility ideograph"},
      {0xFDD0, false, "noncharacter"},
      {0xFEFF, false, "zero width no-break space, Cf"},
      {0xFFFE, false, "noncharacter"},
      {0xFFFF, false, "noncharacter, last of the BMP"},
      {0x110CD, false, "Kaithi number sign above, Cf"},
      {0x13430, false, "first Egyptian hieroglyph format control, Cf"},
      {0x1343F, false, "last of those, new in Unicode 15.0"},
      {0x13440, true, "Egyptian hieroglyph mirror horizontally, Mn, new in 15.0"},
      {0x1588A, false, "unassigned in plane 1"},
      {0x1E030, true, "modifier letter Cyrillic small a, Lm, new in 15.0"},
      {0x1F600, true, "grinning face, So"},
      {0x31350, true, "first of CJK extension H, new in 15.0"},
      {0x323AF, true, "last of CJK extension H"},
      {0x323B0, false, "unassigned after it"},
      {0xE0001, false, "language tag, Cf"},
      {0xE01EF, true, "last variation selector, Mn"},
      {0xE01F0, false, "unassigned after it"},
      {0x10FFFD, false, "last private use, Co"},
      {0x10FFFF, false, "noncharacter, the last code point"},
  };
  for (const Case& c : cases) {
    // The cast is needed because C++20 deletes the output of a char32_t to a narrow stream.
    EXPECT_EQ(printable(c.cp), c.prints) << std::hex << "U+" << static_cast<std::uint32_t>(c.cp) << " " << c.what;
  }
}

TEST(Printable, RangesAreSortedAndApart) {
  // Fatal on purpose: with an empty table the index kPrintableRangeCount - 1 below would wrap
  // around.
  ASSERT_GT(kPrintableRangeCount, 0u);
  for (std::size_t i = 0; i < kPrintableRangeCount; ++i) {
    const CodeRange& r = kPrintableRanges[i];
    EXPECT_LE(r.lo, r.hi) << i;
    // Adjacent ranges would have been one.
    if (i > 0) {
      // At least one unprintable code point must lie between two ranges: after a range ending at
      // 0xAC the next may start at 0xAE but not at 0xAD.
      EXPECT_GT(r.lo, kPrintableRanges[i - 1].hi + 1) << i;
    }
  }
  // The loop has shown the ranges to ascend, so checking the last end bounds them all.
  EXPECT_LE(kPrintableRanges[kPrintableRangeCount - 1].hi, 0x10FFFFu);
}

}  // namespace
}  // namespace gows
