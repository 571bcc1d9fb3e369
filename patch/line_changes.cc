#include "patch/line_changes.h"

#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>

#include "patch/patch_lines.h"

namespace korvane {
namespace {

constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

std::size_t HashOf(std::string_view line) { return std::hash<std::string_view>{}(line); }

// Two bits set per line added, in a table of eight to sixteen bits per line: a line whose two bits
// are not both set was never added, and of the lines never added, a few in a hundred still find
// both set.
class LineFilter {
 public:
  explicit LineFilter(std::size_t lines)
      : bits_(std::bit_ceil(8 * lines + 64)), mask_(bits_.size() - 1) {}

  void Add(std::size_t hash) {
    bits_[hash & mask_] = true;
    bits_[Second(hash)] = true;
  }
  bool MayHold(std::size_t hash) const { return bits_[hash & mask_] && bits_[Second(hash)]; }

 private:
  // The high half of the hash, for a second place that does not follow from the first.
  std::size_t Second(std::size_t hash) const {
    return std::rotr(hash, std::numeric_limits<std::size_t>::digits / 2) & mask_;
  }

  std::vector<bool> bits_;
  std::size_t mask_;
};

// The lines of the two middles that the other middle holds too, numbered so that equal lines get
// equal numbers, and where each stands among its middle's lines; both kinds of number below kNone.
struct SharedLines {
  std::vector<std::uint32_t> oldNumbers, newNumbers;
  std::vector<std::uint32_t> oldWhere, newWhere;
};

// Looks only at the old lines that a filter of the new ones lets through (all old lines that are
// shared, and a few in a hundred of the others), so that two files whose lines all differ, as when
// every line ending changes, need no more than the filter.
SharedLines FindSharedLines(std::string_view oldMiddle, std::string_view newMiddle,
                            std::size_t newLines) {
  std::vector<std::size_t> starts;   // of the candidates: where each starts in oldMiddle
  std::vector<std::uint32_t> lines;  // and its line number there
  {
    LineFilter filter(newLines);
    for (std::size_t start = 0; start < newMiddle.size();) {
      const std::size_t end = LineEndAfter(newMiddle, start);
      filter.Add(HashOf(newMiddle.substr(start, end - start)));
      start = end;
    }
    std::uint32_t line = 0;
    for (std::size_t start = 0; start < oldMiddle.size(); ++line) {
      const std::size_t end = LineEndAfter(oldMiddle, start);
      if (filter.MayHold(HashOf(oldMiddle.substr(start, end - start)))) {
        starts.push_back(start);
        lines.push_back(line);
      }
      start = end;
    }
  }
  const auto candidate = [&](std::uint32_t index) {
    return oldMiddle.substr(starts[index], LineEndAfter(oldMiddle, starts[index]) - starts[index]);
  };
  // The distinct candidates in an open-addressing table: the number of a line is the index of the
  // first candidate equal to it.
  std::vector<std::uint32_t> slots(std::bit_ceil(starts.size() * 3 / 2 + 1), kNone);
  const std::size_t mask = slots.size() - 1;
  const auto slotOf = [&](std::string_view line) -> std::uint32_t& {
    std::size_t slot = HashOf(line) & mask;
    while (slots[slot] != kNone && candidate(slots[slot]) != line) slot = (slot + 1) & mask;
    return slots[slot];
  };
  for (std::uint32_t index = 0; index < starts.size(); ++index) {
    std::uint32_t& slot = slotOf(candidate(index));
    if (slot == kNone) slot = index;
  }

  SharedLines shared;
  std::vector<bool> held(starts.size(), false);  // per number: whether a new line has it
  std::uint32_t line = 0;
  for (std::size_t start = 0; start < newMiddle.size(); ++line) {
    const std::size_t end = LineEndAfter(newMiddle, start);
    const std::uint32_t number = slotOf(newMiddle.substr(start, end - start));
    if (number != kNone) {
      shared.newNumbers.push_back(number);
      shared.newWhere.push_back(line);
      held[number] = true;
    }
    start = end;
  }
  for (std::uint32_t index = 0; index < starts.size(); ++index) {
    const std::uint32_t number = slotOf(candidate(index));
    if (held[number]) {
      shared.oldNumbers.push_back(number);
      shared.oldWhere.push_back(lines[index]);
    }
  }
  return shared;
}

}  // namespace

LineChanges::LineChanges(std::string_view oldText, std::string_view newText, std::size_t costLimit)
    : oldLines_(CountLines(oldText)), newLines_(CountLines(newText)) {
  // The lines both texts start and end with are kept without numbering them, which in the usual
  // diff of a few replaced blocks leaves little to number and search.
  std::size_t oldStart = 0, newStart = 0;
  while (oldStart < oldText.size() && newStart < newText.size()) {
    const std::size_t oldEnd = LineEndAfter(oldText, oldStart);
    const std::size_t newEnd = LineEndAfter(newText, newStart);
    if (oldText.substr(oldStart, oldEnd - oldStart) != newText.substr(newStart, newEnd - newStart))
      break;
    oldStart = oldEnd;
    newStart = newEnd;
    ++head_;
  }
  std::size_t oldEnd = oldText.size(), newEnd = newText.size();
  while (oldEnd > oldStart && newEnd > newStart) {
    const std::size_t oldLine = LineStartBefore(oldText, oldEnd);
    const std::size_t newLine = LineStartBefore(newText, newEnd);
    if (oldText.substr(oldLine, oldEnd - oldLine) != newText.substr(newLine, newEnd - newLine))
      break;
    oldEnd = oldLine;
    newEnd = newLine;
  }
  MarkMiddles(oldText.substr(oldStart, oldEnd - oldStart),
              newText.substr(newStart, newEnd - newStart), costLimit);
}

void LineChanges::MarkMiddles(std::string_view oldMiddle, std::string_view newMiddle,
                              std::size_t costLimit) {
  const std::size_t oldLines = CountLines(oldMiddle), newLines = CountLines(newMiddle);
  if (oldLines >= kNone || newLines >= kNone) {
    throw std::length_error("A diff compares files of fewer than 4,294,967,295 lines.");
  }
  const SharedLines shared = FindSharedLines(oldMiddle, newMiddle, newLines);
  const ChangeMarks marks = MarkChanges(shared.oldNumbers, shared.newNumbers, costLimit);
  removed_.assign(oldLines, true);
  added_.assign(newLines, true);
  for (std::size_t i = 0; i < shared.oldWhere.size(); ++i) {
    removed_[shared.oldWhere[i]] = marks.removed[i];
  }
  for (std::size_t i = 0; i < shared.newWhere.size(); ++i) {
    added_[shared.newWhere[i]] = marks.added[i];
  }
}

}  // namespace korvane
