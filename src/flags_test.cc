/*
 * Pins the option parser's results word list by word list, including where parsing ends, which
 * occurrence of an option wins and the exact text of each error. The boolean reader and the usage
 * text are then checked on their own, since the parser's table exercises only some of the boolean
 * words and the usage text none of the time.
 */
#include "flags.h"

#include <gtest/gtest.h>

#include <vector>

namespace gows {
namespace {

// One argument list and the result it must give. When stop is true, noSrc and firstWord are not
// compared, so their values in such a row only document what the parser leaves behind.
struct FlagCase {
  std::vector<const char*> args;
  bool noSrc;
  std::size_t firstWord;
  bool stop;
  std::string message;
};

TEST(ParseFlags, Table) {
  // firstWord counts the words consumed, a "--" included: "-no-src -- go env" consumes two, so it
  // is 2. In "-- -- go" only the first "--" ends the options, which leaves the second as the
  // command word at index 1.
  const FlagCase cases[] = {
      {{}, false, 0, false, ""},
      {{"go", "install"}, false, 0, false, ""},
      {{"-no-src", "go", "build", "./..."}, true, 1, false, ""},
      {{"--no-src", "go"}, true, 1, false, ""},
      {{"-no-src", "--", "go", "env"}, true, 2, false, ""},
      {{"--", "go"}, false, 1, false, ""},
      {{"--", "--", "go"}, false, 1, false, ""},
      {{"go", "test", "-no-src"}, false, 0, false, ""},
      {{"-no-src=false", "go", "build"}, false, 1, false, ""},
      {{"-no-src=true", "-no-src=0", "go"}, false, 2, false, ""},
      {{"-no-src=F", "--no-src", "go"}, true, 2, false, ""},
      {{"-no-src", "-no-src", "go"}, true, 2, false, ""},  // given again, still set
      {{"--no-src", "-no-src=1", "-no-src", "go"}, true, 3, false, ""},
      {{"-no-src", "", "go"}, true, 1, false, ""},
      {{"-no-src", "-", "go"}, true, 1, false, ""},
      {{"-no-src", "true"}, true, 1, false, ""},
      {{"-no-src"}, true, 1, false, ""},
      {{"-no-src", "--"}, true, 2, false, ""},
      {{"-no-src=maybe", "go"}, false, 0, true,
       R"(invalid boolean value "maybe" for -no-src: parsing "maybe": invalid syntax)"},
      {{"--no-src=", "go"}, false, 0, true,
       R"(invalid boolean value "" for -no-src: parsing "": invalid syntax)"},
      {{"-no-src=a\tb\"", "go"}, false, 0, true,
       R"(invalid boolean value "a\tb\"" for -no-src: parsing "a\tb\"": invalid syntax)"},
      {{"-no-src=yes=no"}, false, 0, true,
       R"(invalid boolean value "yes=no" for -no-src: parsing "yes=no": invalid syntax)"},
      {{"-h"}, false, 0, true, ""},
      {{"--help", "go"}, false, 0, true, ""},
      {{"-h=1"}, false, 0, true, ""},
      {{"-no-src", "-help"}, true, 0, true, ""},
      {{"-x", "go"}, false, 0, true, "flag provided but not defined: -x"},
      {{"--nosrc=1"}, false, 0, true, "flag provided but not defined: -nosrc"},
      {{"-No-src"}, false, 0, true, "flag provided but not defined: -No-src"},
      {{"---no-src"}, false, 0, true, "bad flag syntax: ---no-src"},
      {{"-=x"}, false, 0, true, "bad flag syntax: -=x"},
      {{"--="}, false, 0, true, "bad flag syntax: --="},
      {{"-no-src", "-=", "go"}, true, 0, true, "bad flag syntax: -="},
  };
  for (const FlagCase& c : cases) {
    std::string shown;
    // Brackets keep the word boundaries visible in a failure, so that an empty word shows as "[]".
    for (const char* a : c.args) shown += std::string("[") + a + "]";
    SCOPED_TRACE(shown);
    ParsedFlags got = parseFlags(c.args);
    EXPECT_EQ(got.stop, c.stop);
    EXPECT_EQ(got.message, c.message);
    // The launcher exits on stop without reading these two fields, so they are held to a value
    // only when parsing went through.
    if (!c.stop) {
      EXPECT_EQ(got.noSrc, c.noSrc);
      EXPECT_EQ(got.firstWord, c.firstWord);
    }
  }
}

TEST(ParseBool, AcceptsExactlyTheBooleanWords) {
  for (const char* t : {"1", "t", "T", "TRUE", "true", "True"}) {
    // Starting from the opposite value shows that the parser really wrote its result; the loop for
    // the false words starts from true for the same reason.
    bool v = false;
    EXPECT_TRUE(parseBool(t, v)) << t;
    EXPECT_TRUE(v) << t;
  }
  for (const char* f : {"0", "f", "F", "FALSE", "false", "False"}) {
    bool v = true;
    EXPECT_TRUE(parseBool(f, v)) << f;
    EXPECT_FALSE(v) << f;
  }
  // The match is exact: neither mixed case such as "tRUE", nor surrounding spaces, nor another
  // spelling of a number such as "01" is accepted.
  for (const char* bad : {"", "yes", "tRUE", "2", " true", "true ", "01"}) {
    bool v = true;
    EXPECT_FALSE(parseBool(bad, v)) << bad;
    EXPECT_TRUE(v) << "left alone: " << bad;
  }
}

TEST(UsageText, ThreeLinesWithTheInvocationName) {
  EXPECT_EQ(usageText("./bin/gows"),
            "Usage of ./bin/gows:\n  -no-src\n    \tIf src folder has to be skipped\n");
}

}  // namespace
}  // namespace gows
