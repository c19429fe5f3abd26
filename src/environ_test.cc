#include "environ.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gows {
namespace {

std::vector<std::string> run(std::vector<const char*> in) {
  std::vector<std::string> out;
  for (const char* e : commandEnviron(in)) out.emplace_back(e);
  return out;
}

TEST(CommandEnviron, Table) {
  using V = std::vector<std::string>;
  struct Case {
    std::vector<const char*> in;
    V want;
  };
  const Case cases[] = {
      {{}, {}},
      {{"A=1", "B=2"}, {"A=1", "B=2"}},
      {{"B=2", "A=1"}, {"B=2", "A=1"}},                      // order kept
      {{"A=1", "", "B=2", ""}, {"A=1", "B=2"}},              // empty entries dropped
      {{"A=1", "B=2", "A=3"}, {"A=1", "B=2"}},               // first wins
      {{"A=", "A=x"}, {"A="}},                               // an empty value still counts
      {{"A=1", "AB=2", "A=3", "AB=4"}, {"A=1", "AB=2"}},     // names compared whole
      {{"NOEQ", "NOEQ", "N=1"}, {"NOEQ", "NOEQ", "N=1"}},    // no "=": kept as it stands
      {{"=a", "=b", "x=y=z", "x=w"}, {"=a", "x=y=z"}},       // name ends at the first "="
      {{"GOPATH=/ws", "PATH=/bin", "GOPATH=/old"}, {"GOPATH=/ws", "PATH=/bin"}},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c.in), c.want);
}

TEST(CommandEnviron, ManyDuplicatesKeepTheFirstOfEach) {
  std::vector<std::string> storage;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 2000; ++i) storage.push_back("V" + std::to_string(i) + "=" + std::to_string(round));
  }
  std::vector<const char*> in;
  for (const std::string& s : storage) in.push_back(s.c_str());
  std::vector<std::string> got = run(in);
  ASSERT_EQ(got.size(), 2000u);
  for (int i = 0; i < 2000; ++i) EXPECT_EQ(got[i], "V" + std::to_string(i) + "=0");
}

TEST(EnvironEntries, CountsUpToTheTerminator) {
  const char* block[] = {"A=1", "B=2", nullptr};
  EXPECT_EQ(environEntries(block).size(), 2u);
  EXPECT_EQ(environEntries(nullptr).size(), 0u);
}

}  // namespace
}  // namespace gows
