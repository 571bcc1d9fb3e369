#include "engine/block_finder.h"

#include <cstring>
#include <deque>
#include <utility>

#include "engine/line_scanner.h"

namespace korvane {
namespace {

// A line's length and its first and last eight bytes, mixed: two loads and a few multiplications,
// where a full hash reads every byte.
std::uint64_t Fingerprint(std::string_view line) {
  std::uint64_t head = 0;
  std::uint64_t tail = 0;
  const std::size_t size = line.size();
  if (size >= 8) {
    std::memcpy(&head, line.data(), 8);
    std::memcpy(&tail, line.data() + size - 8, 8);
  } else if (size > 0) {
    std::memcpy(&head, line.data(), size);
  }
  const std::uint64_t mixed = (head * 0x9e3779b97f4a7c15ULL) ^ (tail * 0xc2b2ae3d27d4eb4fULL) ^
                              (size * 0x165667b19e3779f9ULL);
  return mixed ^ (mixed >> 29);
}

std::uint64_t EdgeKey(std::uint32_t node, std::uint32_t symbol) {
  return (static_cast<std::uint64_t>(node) << 32) | symbol;
}

}  // namespace

BlockFinder::BlockFinder(const std::vector<LineList>& blocks)
    : BlockFinder(blocks.size(), [&](std::size_t i) -> const LineList& { return blocks[i]; }) {}

BlockFinder::BlockFinder(std::size_t count,
                         const std::function<const LineList&(std::size_t)>& blockAt) {
  std::size_t totalLines = 0;
  for (std::size_t i = 0; i < count; ++i) totalLines += blockAt(i).size();
  lines_.reserve(totalLines);  // the interning map keys point into these strings: no reallocation

  failure_.push_back(kRoot);
  nextOutput_.push_back(kRoot);
  endingBlocks_.emplace_back();
  depth_.push_back(0);
  SymbolsByLine symbols;
  for (std::size_t i = 0; i < count; ++i) AddBlock(blockAt(i), i, symbols);
  FillSymbolTable();
  rootChildren_.resize(lines_.size() + 1, kRoot);
  for (const auto& [key, child] : children_) {
    if ((key >> 32) == kRoot) rootChildren_[static_cast<Symbol>(key)] = child;
  }
  LinkFailures();
  NumberOutputs();
}

BlockFinder::Symbol BlockFinder::SymbolOf(std::string_view line) const {
  const std::uint64_t fingerprint = Fingerprint(line) & (fingerprintUsed_.size() - 1);
  if (!fingerprintUsed_[fingerprint]) return kOtherLine;
  const std::size_t hash = std::hash<std::string_view>{}(line);
  const std::size_t mask = symbolSlots_.size() - 1;
  for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const SymbolSlot& candidate = symbolSlots_[slot];
    if (candidate.symbol == kOtherLine) return kOtherLine;
    if (candidate.hash == hash && lines_[candidate.symbol - 1] == line) return candidate.symbol;
  }
}

void BlockFinder::FillSymbolTable() {
  // Sixteen bits or more for each block line: most other lines are turned away by the filter.
  std::size_t bits = 1 << 16;
  while (bits < 16 * lines_.size()) bits *= 2;
  fingerprintUsed_.assign(bits, false);
  for (const std::string& line : lines_) fingerprintUsed_[Fingerprint(line) & (bits - 1)] = true;

  // At most half full, so a probe for a line that is no block line ends soon on an empty slot.
  std::size_t slots = 2;
  while (slots < 2 * lines_.size()) slots *= 2;
  symbolSlots_.assign(slots, SymbolSlot{});
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const std::size_t hash = std::hash<std::string_view>{}(lines_[i]);
    std::size_t slot = hash & (slots - 1);
    while (symbolSlots_[slot].symbol != kOtherLine) slot = (slot + 1) & (slots - 1);
    symbolSlots_[slot] = {hash, static_cast<Symbol>(i + 1)};
  }
}

void BlockFinder::AddBlock(const LineList& block, std::size_t index, SymbolsByLine& symbols) {
  Node node = kRoot;
  for (const std::string& line : block) {
    auto symbol = symbols.find(line);
    if (symbol == symbols.end()) {
      lines_.push_back(line);
      symbol = symbols.emplace(lines_.back(), static_cast<Symbol>(lines_.size())).first;
    }
    auto [edge, added] = children_.try_emplace(EdgeKey(node, symbol->second),
                                               static_cast<Node>(depth_.size()));
    if (added) {
      failure_.push_back(kRoot);
      nextOutput_.push_back(kRoot);
      endingBlocks_.emplace_back();
      depth_.push_back(depth_[node] + 1);
    }
    node = edge->second;
  }
  endingBlocks_[node].push_back(static_cast<std::uint32_t>(index));
  ++blockCount_;
}

BlockFinder::Node BlockFinder::Child(Node node, Symbol symbol) const {
  if (node == kRoot) return rootChildren_[symbol];
  const auto found = children_.find(EdgeKey(node, symbol));
  return found == children_.end() ? kRoot : found->second;
}

BlockFinder::Node BlockFinder::Step(Node node, Symbol symbol) const {
  if (symbol == kOtherLine) return kRoot;
  for (;;) {
    const Node child = Child(node, symbol);
    if (child != kRoot || node == kRoot) return child;
    node = failure_[node];
  }
}

void BlockFinder::LinkFailures() {
  // Breadth first, so a node's failure target (always shallower) is linked before the node.
  std::vector<std::vector<std::pair<Symbol, Node>>> edges(depth_.size());
  for (const auto& [key, child] : children_) {
    edges[key >> 32].emplace_back(static_cast<Symbol>(key), child);
  }
  std::deque<Node> queue;
  for (const auto& [symbol, child] : edges[kRoot]) queue.push_back(child);
  while (!queue.empty()) {
    const Node node = queue.front();
    queue.pop_front();
    const Node fail = failure_[node];
    nextOutput_[node] = endingBlocks_[fail].empty() ? nextOutput_[fail] : fail;  // kRoot: none
    for (const auto& [symbol, child] : edges[node]) {
      failure_[child] = Step(fail, symbol);
      queue.push_back(child);
    }
  }
}

void BlockFinder::NumberOutputs() {
  outputAt_.assign(depth_.size(), kNoOutput);
  outputNode_.push_back(kRoot);  // output 0, none
  for (Node node = 0; node < depth_.size(); ++node) {
    if (endingBlocks_[node].empty()) continue;
    outputAt_[node] = static_cast<Output>(outputNode_.size());
    outputNode_.push_back(node);
  }
  outputBelow_.assign(outputNode_.size(), kNoOutput);
  for (Output output = 1; output < outputNode_.size(); ++output) {
    outputBelow_[output] = outputAt_[nextOutput_[outputNode_[output]]];
  }
  for (Node node = 0; node < depth_.size(); ++node) {
    if (outputAt_[node] == kNoOutput) outputAt_[node] = outputAt_[nextOutput_[node]];
  }
  outputOfBlock_.assign(blockCount_, kNoOutput);
  for (Output output = 1; output < outputNode_.size(); ++output) {
    for (const std::uint32_t block : endingBlocks_[outputNode_[output]]) {
      outputOfBlock_[block] = output;
    }
  }
}

std::vector<std::int64_t> BlockFinder::FindFirst(std::string_view text) const {
  return FindFirstFrom(text, std::vector<std::int64_t>(blockCount_, 0));
}

std::vector<std::int64_t> BlockFinder::FindFirstFrom(std::string_view text,
                                                     const std::vector<std::int64_t>& from) const {
  std::vector<std::int64_t> first(blockCount_, kNotFound);
  std::vector<std::size_t> left(outputNode_.size(), 0);  // by output: its blocks still looked for
  std::size_t missing = 0;
  for (std::size_t block = 0; block < blockCount_; ++block) {
    if (from[block] == kNotFound) continue;
    ++left[outputOfBlock_[block]];
    ++missing;
  }
  // An output is reported until every block it ends was found; from then on the walk along an
  // output chain jumps over it. `pending[o]` is o while o is still to be reported, and otherwise
  // an output further down o's chain, shortened on every walk (path compression), so that each
  // line costs about the same however many outputs, and blocks, it ends.
  std::vector<Output> pending(outputNode_.size());
  for (Output output = 0; output < pending.size(); ++output) {
    pending[output] = output == kNoOutput || left[output] > 0 ? output : outputBelow_[output];
  }
  const auto nextPending = [&pending](Output output) {
    Output found = output;
    while (pending[found] != found) found = pending[found];
    while (pending[output] != found) output = std::exchange(pending[output], found);
    return found;
  };
  Node node = kRoot;
  LineScanner scanner(text);
  std::int64_t lineNumber = 0;
  for (std::string_view line; missing > 0 && scanner.Next(line); ++lineNumber) {
    node = Step(node, SymbolOf(line));
    for (Output output = nextPending(outputAt_[node]); output != kNoOutput;
         output = nextPending(outputBelow_[output])) {
      const Node at = outputNode_[output];
      const std::int64_t start = lineNumber + 1 - static_cast<std::int64_t>(depth_[at]);
      for (const std::uint32_t block : endingBlocks_[at]) {
        if (first[block] != kNotFound || from[block] == kNotFound || start < from[block]) continue;
        first[block] = start;
        --left[output];
        --missing;
      }
      if (left[output] == 0) pending[output] = outputBelow_[output];
    }
  }
  return first;
}

BlockFinder::Occurrences BlockFinder::FindEvery(std::string_view text) const {
  // The lists are by output: blocks ending at one node have the same lines.
  Occurrences found;
  found.listOfBlock.assign(outputOfBlock_.begin(), outputOfBlock_.end());
  found.starts.resize(outputNode_.size());
  std::vector<std::int64_t> freeFrom(outputNode_.size(), 0);  // by output: its next may start
  Node node = kRoot;
  LineScanner scanner(text);
  std::int64_t lineNumber = 0;
  for (std::string_view line; scanner.Next(line); ++lineNumber) {
    node = Step(node, SymbolOf(line));
    for (Output output = outputAt_[node]; output != kNoOutput; output = outputBelow_[output]) {
      const std::int64_t start =
          lineNumber + 1 - static_cast<std::int64_t>(depth_[outputNode_[output]]);
      if (start < freeFrom[output]) continue;
      found.starts[output].push_back(start);
      freeFrom[output] = lineNumber + 1;
    }
  }
  return found;
}

}  // namespace korvane
