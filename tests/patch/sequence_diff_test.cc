// DiffSequences against a quadratic table of the shortest scripts, and past its cost limit.
#include "patch/sequence_diff.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace korvane {
namespace {

using Sequence = std::vector<std::uint32_t>;

// B rebuilt from A by the script; fails the test when the script does not fit A and B.
Sequence Apply(const std::vector<Edit>& script, const Sequence& a, const Sequence& b) {
  Sequence result;
  std::size_t x = 0, y = 0;
  for (const Edit edit : script) {
    if (edit == Edit::Keep) {
      EXPECT_TRUE(x < a.size() && y < b.size() && a[x] == b[y]) << "keeps a different element";
      if (x < a.size()) result.push_back(a[x]);
      ++x;
      ++y;
    } else if (edit == Edit::Remove) {
      ++x;
    } else {
      if (y < b.size()) result.push_back(b[y]);
      ++y;
    }
  }
  EXPECT_EQ(x, a.size());
  return result;
}

std::size_t Cost(const std::vector<Edit>& script) {
  return static_cast<std::size_t>(
      std::count_if(script.begin(), script.end(), [](Edit edit) { return edit != Edit::Keep; }));
}

// The fewest removes and adds, by the quadratic table of longest common subsequences.
std::size_t ShortestCost(const Sequence& a, const Sequence& b) {
  std::vector<std::vector<std::size_t>> common(a.size() + 1,
                                               std::vector<std::size_t>(b.size() + 1));
  for (std::size_t x = a.size(); x-- > 0;) {
    for (std::size_t y = b.size(); y-- > 0;) {
      common[x][y] =
          a[x] == b[y] ? common[x + 1][y + 1] + 1 : std::max(common[x + 1][y], common[x][y + 1]);
    }
  }
  return a.size() + b.size() - 2 * common[0][0];
}

Sequence Random(std::mt19937& random, std::size_t maxLength, std::uint32_t alphabet) {
  Sequence sequence(random() % (maxLength + 1));
  for (std::uint32_t& element : sequence) element = random() % alphabet;
  return sequence;
}

TEST(DiffSequences, FindsAShortestScript) {
  struct Case {
    std::size_t maxLength;
    std::uint32_t alphabet;  // small alphabets make many equal elements and many ties
  };
  const Case cases[] = {{6, 2}, {12, 3}, {40, 4}, {80, 20}};
  std::mt19937 random(7);
  for (const Case& c : cases) {
    for (int round = 0; round < 400; ++round) {
      const Sequence a = Random(random, c.maxLength, c.alphabet);
      const Sequence b = Random(random, c.maxLength, c.alphabet);
      SCOPED_TRACE(testing::PrintToString(a) + " -> " + testing::PrintToString(b));
      const std::vector<Edit> script = DiffSequences(a, b);
      ASSERT_EQ(Apply(script, a, b), b);
      ASSERT_EQ(Cost(script), ShortestCost(a, b));
    }
  }
}

TEST(DiffSequences, StaysCorrectPastTheCostLimit) {
  std::mt19937 random(11);
  for (const std::size_t limit : {1, 2, 5}) {
    for (int round = 0; round < 300; ++round) {
      const Sequence a = Random(random, 60, 3);
      const Sequence b = Random(random, 60, 3);
      SCOPED_TRACE("limit " + std::to_string(limit) + ": " + testing::PrintToString(a) + " -> " +
                   testing::PrintToString(b));
      ASSERT_EQ(Apply(DiffSequences(a, b, limit), a, b), b);
    }
  }
  // Two long sequences of the same elements in opposite orders: the limit keeps the search from
  // going quadratic, and the script is still right.
  Sequence a(30000), b(30000);
  for (std::uint32_t i = 0; i < a.size(); ++i) {
    a[i] = i;
    b[i] = static_cast<std::uint32_t>(b.size()) - 1 - i;
  }
  EXPECT_EQ(Apply(DiffSequences(a, b), a, b), b);
}

}  // namespace
}  // namespace korvane
