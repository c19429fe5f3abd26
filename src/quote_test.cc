#include "quote.h"

#include <gtest/gtest.h>

#include "unquote.h"

namespace gows {
namespace {

TEST(Quote, Table) {
  const std::pair<std::string, std::string> cases[] = {
      {"", R"("")"},
      {"go", R"("go")"},
      {"a b", R"("a b")"},
      {R"(say "hi")", R"("say \"hi\"")"},
      {R"(a\b)", R"("a\\b")"},
      {"\a\b\f\n\r\t\v", R"("\a\b\f\n\r\t\v")"},
      {std::string("\0\x01\x1f", 3), R"("\x00\x01\x1f")"},
      {"\x7f", R"("\x7f")"},
      {"caf\xc3\xa9", "\"caf\xc3\xa9\""},            // printable UTF-8 kept
      {"\xe4\xb8\x96\xe7\x95\x8c", "\"\xe4\xb8\x96\xe7\x95\x8c\""},
      {"\xf0\x9f\x98\x80", "\"\xf0\x9f\x98\x80\""},  // emoji
      {"\xff", R"("\xff")"},                           // invalid byte
      {"a\xc3", R"("a\xc3")"},                         // truncated sequence
      {"\xc0\xaf", R"("\xc0\xaf")"},                   // overlong "/"
      {"\xed\xa0\x80", R"("\xed\xa0\x80")"},           // surrogate
      {"\xed\xbf\xbf", R"("\xed\xbf\xbf")"},           // last low surrogate
      {"\xed\xa0\xbd\xed\xb8\x80", R"("\xed\xa0\xbd\xed\xb8\x80")"},  // a pair, as CESU-8 writes it
      {"\xed\x9f\xbf", R"("\ud7ff")"},                 // just below the surrogates
      {"\xe0\x80\xaf", R"("\xe0\x80\xaf")"},           // overlong, three bytes
      {"\xf0\x80\x80\xaf", R"("\xf0\x80\x80\xaf")"},   // overlong, four bytes
      {"\xe0\x9f\xbf", R"("\xe0\x9f\xbf")"},           // overlong U+07FF
      {"\xf0\x8f\xbf\xbf", R"("\xf0\x8f\xbf\xbf")"},   // overlong U+FFFF
      {"\xf4\x8f\xbf\xbf", R"("\U0010ffff")"},          // the last code point
      {"\xf4\x90\x80\x80", R"("\xf4\x90\x80\x80")"},   // U+110000, past the last
      {"\xf7\xbf\xbf\xbf", R"("\xf7\xbf\xbf\xbf")"},   // the largest four-byte form
      {"\xf8\x88\x80\x80\x80", R"("\xf8\x88\x80\x80\x80")"},  // five bytes
      {"\xc2\x85", R"("\u0085")"},                     // C1 control
      {"\xc2\xa0", R"("\u00a0")"},                     // no-break space
      {"\xe2\x80\x8b", R"("\u200b")"},                 // zero-width space
      {"\xef\xbb\xbf", R"("\ufeff")"},                 // byte-order mark
      {"\xf3\xa0\x80\x81", R"("\U000e0001")"},         // language tag
      {"\xcd\xb8", R"("\u0378")"},                     // unassigned
      {"\xe0\xa2\x90", R"("\u0890")"},                 // format character
      {"\xf0\x95\xa2\x8a", R"("\U0001588a")"},         // unassigned, plane 1
      {"\xf3\xb0\x80\x80", R"("\U000f0000")"},         // private use, plane 15
      {"\xf0\xb1\x8d\x90", "\"\xf0\xb1\x8d\x90\""},  // new in Unicode 15.0
  };
  for (const auto& [in, want] : cases) {
    EXPECT_EQ(quote(in), want);
    std::optional<std::string> back = unquote(want);
    ASSERT_TRUE(back.has_value()) << want;
    EXPECT_EQ(*back, in) << want;
  }
}

TEST(Unquote, RejectsWhatQuoteNeverWrites) {
  for (const char* bad : {"", "\"", "abc", "\"abc", "\"a\"b\"", R"("\")", R"("\q")", R"("\x1")",
                          R"("\xzz")", R"("\ud800")", R"("\U00110000")"}) {
    EXPECT_FALSE(unquote(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace gows
