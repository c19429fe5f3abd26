#include "environ.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gows {
namespace {

std::vector<std::string> run(std::vector<const char*> in) {
  std::vector<std::string> out;
  std::size_t kept = commandEnviron(in);
  for (std::size_t i = 0; i < kept; ++i) out.emplace_back(in[i]);
  return out;
}

// Each of these hashes like the short name, so only comparing the names
// whole tells them apart. Held in exactly sized buffers, so that the
// sanitizer build sees a read past the shorter one.
const std::string kLikeGopath = "COLLIDING_NAME_THAT_IS_LONGER_THAN_GOPATH_NKICG6";
const std::string kLikePath = "COLLIDING_NAME_LONGER_THAN_PATH_19BAHW4O";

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

TEST(CommandEnviron, NamesWithTheSameHashAreBothKept) {
  using V = std::vector<std::string>;
  struct Case {
    V in, want;
  };
  const Case cases[] = {
      {{"GOPATH=/ws", kLikeGopath + "=1"}, {"GOPATH=/ws", kLikeGopath + "=1"}},
      {{kLikeGopath + "=1", "GOPATH=/ws"}, {kLikeGopath + "=1", "GOPATH=/ws"}},
      {{"PATH=/bin", kLikePath + "=2"}, {"PATH=/bin", kLikePath + "=2"}},
      {{kLikePath + "=2", "PATH=/bin"}, {kLikePath + "=2", "PATH=/bin"}},
      // Repeats of either are still dropped.
      {{"PATH=/bin", kLikePath, kLikePath + "=2", "PATH=/usr/bin", kLikePath + "=3"},
       {"PATH=/bin", kLikePath, kLikePath + "=2"}},
  };
  for (const Case& c : cases) {
    std::vector<std::unique_ptr<char[]>> exact;
    std::vector<const char*> in;
    for (const std::string& e : c.in) {
      exact.emplace_back(new char[e.size() + 1]);
      std::copy(e.c_str(), e.c_str() + e.size() + 1, exact.back().get());
      in.push_back(exact.back().get());
    }
    EXPECT_EQ(run(in), c.want);
  }
}

// FNV-1a, as the list hashes names: only to pick names that share a probe
// chain of the smallest table, so that comparing them is what tells them apart.
std::uint32_t chainOf(const std::string& name) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h & 15;
}

// The first k for which every name that `make` gives for k lies in one chain.
std::vector<std::string> sameChain(const std::function<std::vector<std::string>(int)>& make) {
  for (int k = 0; k < 100000; ++k) {
    std::vector<std::string> names = make(k);
    if (std::all_of(names.begin(), names.end(),
                    [&](const std::string& n) { return chainOf(n) == chainOf(names[0]); })) {
      return names;
    }
  }
  ADD_FAILURE() << "no names share a chain";
  return make(0);
}

TEST(CommandEnviron, NamesInOneProbeChainAreToldApartWhole) {
  using Names = std::vector<std::string>;
  const std::vector<Names> families = {
      // Each a prefix of the next.
      sameChain([](int i) {
        std::string b = "P" + std::to_string(i);
        return Names{b, b + "X", b + "XX"};
      }),
      sameChain([](int i) {
        std::string b = "X" + std::to_string(i);
        return Names{b + "XX", b + "X", b};
      }),
      // Differing in the first byte alone, and in the last alone: a and q
      // differ above the bits that pick the chain, so they always share one.
      sameChain([](int i) {
        std::string b = std::to_string(i) + "Z";
        return Names{"a" + b, "q" + b};
      }),
      sameChain([](int i) {
        std::string b = "Z" + std::to_string(i);
        return Names{b + "a", b + "q"};
      }),
  };
  for (const Names& names : families) {
    SCOPED_TRACE(names[0] + " " + names[1]);
    std::vector<std::string> storage, want;
    for (int round = 0; round < 2; ++round) {
      for (const std::string& n : names) storage.push_back(n + "=" + std::to_string(round));
    }
    for (const std::string& n : names) want.push_back(n + "=0");
    std::vector<const char*> in;
    for (const std::string& e : storage) in.push_back(e.c_str());
    EXPECT_EQ(run(in), want);
  }
}

TEST(CommandEnviron, TableSizesOnBothSidesOfTheHeap) {
  // The table lives on the stack up to 341 names and on the heap beyond;
  // the sanitizer build sees any slot written past either.
  for (std::size_t n : {340u, 341u, 342u, 343u, 682u, 683u, 684u}) {
    SCOPED_TRACE(n);
    std::vector<std::string> storage, want;
    for (std::size_t i = 0; i < n; ++i) storage.push_back("N" + std::to_string(i) + "=1");
    want = storage;
    storage.push_back("N0=2");
    storage.push_back("N" + std::to_string(n - 1) + "=2");
    std::vector<const char*> in;
    for (const std::string& e : storage) in.push_back(e.c_str());
    EXPECT_EQ(run(in), want);
  }
}

TEST(CommandEnviron, LeavesTheDroppedEntriesBehindTheKeptOnes) {
  std::vector<const char*> in{"A=1", "", "A=2", "B=3"};
  ASSERT_EQ(commandEnviron(in), 2u);
  EXPECT_STREQ(in[0], "A=1");
  EXPECT_STREQ(in[1], "B=3");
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
  char a[] = "A=1", b[] = "B=2";
  char* block[] = {a, b, nullptr};
  EXPECT_EQ(environEntries(block).size(), 2u);
  EXPECT_EQ(environEntries(nullptr).size(), 0u);
}

}  // namespace
}  // namespace gows
