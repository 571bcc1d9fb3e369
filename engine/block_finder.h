// BlockFinder finds the first occurrence of many blocks of whole lines in a text in one pass over
// it, in time linear in the text: block lines are interned as small symbols, and an Aho-Corasick
// automaton over those symbols follows every block at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/line_list.h"

namespace korvane {

class BlockFinder {
 public:
  static constexpr std::int64_t kNotFound = -1;

  // `blocks` are the blocks to look for, none of them empty; the finder keeps its own copy.
  explicit BlockFinder(const std::vector<LineList>& blocks);
  // The same for `count` blocks, block i being `blockAt(i)`: for blocks kept inside other records.
  BlockFinder(std::size_t count, const std::function<const LineList&(std::size_t)>& blockAt);

  // For each block, in the order given, the 0-based line at which it first occurs whole in the
  // lines of `text` (split as LoadLines splits), or kNotFound.
  std::vector<std::int64_t> FindFirst(std::string_view text) const;

  // For each block, the first 0-based line at or after `from[block]` at which it occurs whole in
  // `text`, or kNotFound; a block whose `from` is kNotFound is not looked for. The pass stops
  // once every block looked for was found. It takes time linear in the text, plus a step for each
  // occurrence of a block that starts before its `from`: for a `from` right after the block's
  // first occurrence (where a second one that does not overlap it may start), at most as many
  // steps as the block has lines.
  std::vector<std::int64_t> FindFirstFrom(std::string_view text,
                                          const std::vector<std::int64_t>& from) const;

  // Every occurrence of every block in `text`, as far as they do not overlap: from the top down,
  // each occurrence of a block starts at or after the end of the one before. Blocks with the same
  // lines have the same occurrences and share one list of them.
  struct Occurrences {
    std::vector<std::uint32_t> listOfBlock;         // by block: the index of its list
    std::vector<std::vector<std::int64_t>> starts;  // by list: the 0-based first lines, rising

    const std::vector<std::int64_t>& Of(std::size_t block) const {
      return starts[listOfBlock[block]];
    }
  };
  // One pass over `text`, linear in it plus a step for each place where a block ends, whether
  // it overlaps the block's occurrence before or not.
  Occurrences FindEvery(std::string_view text) const;

 private:
  using Symbol = std::uint32_t;
  using Node = std::uint32_t;
  static constexpr Symbol kOtherLine = 0;  // a line that belongs to no block
  static constexpr Node kRoot = 0;

  using SymbolsByLine = std::unordered_map<std::string_view, Symbol>;

  Symbol SymbolOf(std::string_view line) const;
  Node Child(Node node, Symbol symbol) const;  // kRoot when there is none
  Node Step(Node node, Symbol symbol) const;
  void AddBlock(const LineList& block, std::size_t index, SymbolsByLine& symbols);
  void FillSymbolTable();
  void LinkFailures();

  std::vector<std::string> lines_;  // the distinct block lines; symbol s stands for lines_[s - 1]
  // An open-addressing table of the symbols by line hash: every line of every file is looked up
  // here, and one flat array keeps that to about one cache miss.
  struct SymbolSlot {
    std::size_t hash = 0;
    Symbol symbol = kOtherLine;  // kOtherLine marks an empty slot
  };
  std::vector<SymbolSlot> symbolSlots_;
  // A cheap filter before hashing a line: whether any block line has a fingerprint with these
  // low bits (see Fingerprint in the .cc file).
  std::vector<bool> fingerprintUsed_;

  // The nodes at which blocks end are numbered apart as outputs, 1 up; 0 stands for none.
  using Output = std::uint32_t;
  static constexpr Output kNoOutput = 0;

  void NumberOutputs();

  std::vector<Node> rootChildren_;  // by symbol: the root is where most lines lead
  std::unordered_map<std::uint64_t, Node> children_;
  std::vector<Node> failure_;
  std::vector<Node> nextOutput_;    // nearest node on the failure chain that ends a block
  std::vector<std::vector<std::uint32_t>> endingBlocks_;
  std::vector<std::size_t> depth_;
  std::size_t blockCount_ = 0;

  // Every block ending at one node has that node's depth for its length, so all of them first
  // occur at the same line: each output is reported once, for all its blocks together.
  std::vector<Output> outputAt_;       // by node: the nearest output on its failure chain, itself
                                       // included, or kNoOutput
  std::vector<Output> outputBelow_;    // by output: the next output on its failure chain
  std::vector<Node> outputNode_;       // by output: its node
  std::vector<Output> outputOfBlock_;  // by block: the output of the node where it ends
};

}  // namespace korvane
