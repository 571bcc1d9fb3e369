// BlockFinder against a search that tries every start: random files and blocks over a small
// alphabet, so that blocks overlap, repeat and share lines and ends.
#include "engine/block_finder.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace korvane {
namespace {

bool OccursAt(const LineList& file, const LineList& block, std::size_t at) {
  if (at + block.size() > file.size()) return false;
  for (std::size_t i = 0; i < block.size(); ++i) {
    if (file[at + i] != block[i]) return false;
  }
  return true;
}

std::int64_t PlainFind(const LineList& file, const LineList& block, std::int64_t from) {
  if (from == BlockFinder::kNotFound) return BlockFinder::kNotFound;
  for (std::size_t at = static_cast<std::size_t>(from); at < file.size(); ++at) {
    if (OccursAt(file, block, at)) return static_cast<std::int64_t>(at);
  }
  return BlockFinder::kNotFound;
}

// The places of `block` in `file` from the top down, each starting at or after the end of the one
// before.
std::vector<std::int64_t> PlainFindEvery(const LineList& file, const LineList& block) {
  std::vector<std::int64_t> starts;
  for (std::size_t at = 0; at < file.size();) {
    if (OccursAt(file, block, at)) {
      starts.push_back(static_cast<std::int64_t>(at));
      at += block.size();
    } else {
      ++at;
    }
  }
  return starts;
}

std::string Text(const LineList& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Random lines of "a", "b" and "c" (or of the first `letters` of them), between `least` and
// `most` of them.
class RandomLines {
 public:
  explicit RandomLines(unsigned seed) : random_(seed) {}
  LineList operator()(std::size_t least, std::size_t most, int letters = 3) {
    LineList result(std::uniform_int_distribution<std::size_t>(least, most)(random_));
    for (std::string& line : result) {
      line = std::string(1, "abc"[std::uniform_int_distribution<int>(0, letters - 1)(random_)]);
    }
    return result;
  }

 private:
  std::mt19937 random_;
};

TEST(BlockFinder, FindsFromEveryStartWhatAPlainSearchFinds) {
  RandomLines lines(29);
  for (int round = 0; round < 500; ++round) {
    const LineList file = lines(0, 25);
    std::vector<LineList> blocks;
    for (int b = 0; b < 6; ++b) blocks.push_back(lines(1, 4));
    blocks.push_back(blocks.front());  // two blocks with equal lines end at one node
    const BlockFinder finder(blocks);
    const std::vector<std::int64_t> first = finder.FindFirst(Text(file));
    // Where the walk of a run looks next: right after the first occurrence, or not at all.
    std::vector<std::int64_t> from;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
      SCOPED_TRACE("round " + std::to_string(round) + " block " + std::to_string(b));
      EXPECT_EQ(first[b], PlainFind(file, blocks[b], 0));
      const bool lookAgain = first[b] != BlockFinder::kNotFound && b % 3 != 2;
      from.push_back(lookAgain ? first[b] + static_cast<std::int64_t>(blocks[b].size())
                               : BlockFinder::kNotFound);
    }
    const std::vector<std::int64_t> again = finder.FindFirstFrom(Text(file), from);
    for (std::size_t b = 0; b < blocks.size(); ++b) {
      SCOPED_TRACE("round " + std::to_string(round) + " again block " + std::to_string(b));
      EXPECT_EQ(again[b], PlainFind(file, blocks[b], from[b]));
    }
  }
}

// Blocks of two letters that occur often, next to each other and over themselves, some of them
// ending others ("b a" and "a") and some the same.
TEST(BlockFinder, FindsEveryOccurrenceAPlainSearchFinds) {
  RandomLines lines(30);
  for (int round = 0; round < 500; ++round) {
    const LineList file = lines(0, 30, 2);
    std::vector<LineList> blocks;
    for (int b = 0; b < 6; ++b) blocks.push_back(lines(1, 3, 2));
    blocks.push_back(blocks.front());
    const BlockFinder::Occurrences every = BlockFinder(blocks).FindEvery(Text(file));
    for (std::size_t b = 0; b < blocks.size(); ++b) {
      SCOPED_TRACE("round " + std::to_string(round) + " block " + std::to_string(b));
      EXPECT_EQ(every.Of(b), PlainFindEvery(file, blocks[b]));
    }
    EXPECT_EQ(every.listOfBlock.front(), every.listOfBlock.back());
  }
}

}  // namespace
}  // namespace korvane
