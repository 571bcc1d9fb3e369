#include "patch/sequence_diff.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace korvane {
namespace {

using Index = std::int64_t;

// A part of the comparison still to be done: elements [aLow, aHigh) of A against [bLow, bHigh) of
// B.
struct Part {
  Index aLow, aHigh, bLow, bHigh;
};

// Finds shortest edit scripts by Myers' O(ND) algorithm in linear space: the forward search from
// the top-left corner and the backward search from the bottom-right corner each keep only the
// furthest point reached on every diagonal (diagonal k holds the points with x - y == k), and
// where they meet lies a point of a shortest path that splits the part in two. Instead of an edit
// script it marks, per element, whether it is removed from A or added from B.
class MyersDiff {
 public:
  MyersDiff(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b,
            std::size_t costLimit)
      : a_(a),
        b_(b),
        costLimit_(static_cast<Index>(std::max<std::size_t>(costLimit, 1))),
        offset_(static_cast<Index>(b.size()) + 1),
        forward_(a.size() + b.size() + 3),
        backward_(a.size() + b.size() + 3),
        removed_(a.size(), false),
        added_(b.size(), false) {}

  // Marks every element of A to remove and every element of B to add.
  void Run() {
    // Parts are split until each is trivial; their order does not matter, since only marks result.
    std::vector<Part> parts{{0, static_cast<Index>(a_.size()), 0, static_cast<Index>(b_.size())}};
    while (!parts.empty()) {
      Part part = parts.back();
      parts.pop_back();
      while (part.aLow < part.aHigh && part.bLow < part.bHigh && a_[part.aLow] == b_[part.bLow]) {
        ++part.aLow;
        ++part.bLow;
      }
      while (part.aLow < part.aHigh && part.bLow < part.bHigh &&
             a_[part.aHigh - 1] == b_[part.bHigh - 1]) {
        --part.aHigh;
        --part.bHigh;
      }
      if (part.aLow == part.aHigh || part.bLow == part.bHigh) {
        for (Index x = part.aLow; x < part.aHigh; ++x) removed_[x] = true;
        for (Index y = part.bLow; y < part.bHigh; ++y) added_[y] = true;
        continue;
      }
      const auto [x, y] = Split(part);
      parts.push_back({part.aLow, x, part.bLow, y});
      parts.push_back({x, part.aHigh, y, part.bHigh});
    }
  }

  ChangeMarks TakeMarks() { return {std::move(removed_), std::move(added_)}; }

 private:
  Index& Forward(Index k) { return forward_[static_cast<std::size_t>(k + offset_)]; }
  Index& Backward(Index k) { return backward_[static_cast<std::size_t>(k + offset_)]; }

  // A point (x, y) strictly inside `part` that lies on a shortest path through it, or past the
  // cost limit, the point furthest from its corner that either search has reached. The part has
  // no common first or last element and neither side is empty.
  std::pair<Index, Index> Split(const Part& p) {
    const Index lowest = p.aLow - p.bHigh;  // the diagonals that meet the part
    const Index highest = p.aHigh - p.bLow;
    const Index forwardMid = p.aLow - p.bLow;  // the diagonal each search starts on
    const Index backwardMid = p.aHigh - p.bHigh;
    const bool odd = ((forwardMid - backwardMid) & 1) != 0;
    Index forwardMin = forwardMid, forwardMax = forwardMid;
    Index backwardMin = backwardMid, backwardMax = backwardMid;
    Forward(forwardMid) = p.aLow;
    Backward(backwardMid) = p.aHigh;
    constexpr Index kNone = std::numeric_limits<Index>::max();

    for (Index cost = 1;; ++cost) {
      // One more edit forward. A diagonal beyond the ones searched so far holds a value that is
      // never chosen, so the neighbours of the outermost diagonals need no special case.
      if (forwardMin > lowest) {
        Forward(--forwardMin - 1) = -1;
      } else {
        ++forwardMin;
      }
      if (forwardMax < highest) {
        Forward(++forwardMax + 1) = -1;
      } else {
        --forwardMax;
      }
      for (Index k = forwardMax; k >= forwardMin; k -= 2) {
        const Index left = Forward(k - 1), above = Forward(k + 1);
        Index x = left < above ? above : left + 1;
        x = std::min({x, p.aHigh, p.bHigh + k});
        Index y = x - k;
        while (x < p.aHigh && y < p.bHigh && a_[x] == b_[y]) {
          ++x;
          ++y;
        }
        Forward(k) = x;
        if (odd && backwardMin <= k && k <= backwardMax && Backward(k) <= x) return {x, y};
      }
      // One more edit backward.
      if (backwardMin > lowest) {
        Backward(--backwardMin - 1) = kNone;
      } else {
        ++backwardMin;
      }
      if (backwardMax < highest) {
        Backward(++backwardMax + 1) = kNone;
      } else {
        --backwardMax;
      }
      for (Index k = backwardMax; k >= backwardMin; k -= 2) {
        const Index left = Backward(k - 1), above = Backward(k + 1);
        Index x = left < above ? left : above - 1;
        x = std::max({x, p.aLow, p.bLow + k});
        Index y = x - k;
        while (x > p.aLow && y > p.bLow && a_[x - 1] == b_[y - 1]) {
          --x;
          --y;
        }
        Backward(k) = x;
        if (!odd && forwardMin <= k && k <= forwardMax && x <= Forward(k)) return {x, y};
      }
      if (cost >= costLimit_)
        return FurthestPoint(p, forwardMin, forwardMax, backwardMin, backwardMax);
    }
  }

  // The point that took the searches furthest from their own corners. Neither search has reached
  // the other's corner (they would have met), so the point lies strictly inside the part.
  std::pair<Index, Index> FurthestPoint(const Part& p, Index forwardMin, Index forwardMax,
                                        Index backwardMin, Index backwardMax) {
    Index bestGain = -1;
    std::pair<Index, Index> best;
    for (Index k = forwardMin; k <= forwardMax; k += 2) {
      const Index x = Forward(k), y = x - k;
      const Index gain = (x - p.aLow) + (y - p.bLow);
      if (gain > bestGain) {
        bestGain = gain;
        best = {x, y};
      }
    }
    for (Index k = backwardMin; k <= backwardMax; k += 2) {
      const Index x = Backward(k), y = x - k;
      const Index gain = (p.aHigh - x) + (p.bHigh - y);
      if (gain > bestGain) {
        bestGain = gain;
        best = {x, y};
      }
    }
    return best;
  }

  const std::vector<std::uint32_t>& a_;
  const std::vector<std::uint32_t>& b_;
  const Index costLimit_;
  const Index offset_;           // added to a diagonal to index forward_ and backward_
  std::vector<Index> forward_;   // per diagonal: the largest x the forward search reached
  std::vector<Index> backward_;  // per diagonal: the smallest x the backward search reached
  std::vector<bool> removed_;
  std::vector<bool> added_;
};

// The edit script of the marks: within each run of changes, the Removes come first.
std::vector<Edit> ScriptOf(const std::vector<bool>& removed, const std::vector<bool>& added) {
  std::vector<Edit> script;
  std::size_t x = 0, y = 0;
  while (x < removed.size() || y < added.size()) {
    if (x < removed.size() && removed[x]) {
      script.push_back(Edit::Remove);
      ++x;
    } else if (y < added.size() && added[y]) {
      script.push_back(Edit::Add);
      ++y;
    } else {
      script.push_back(Edit::Keep);
      ++x;
      ++y;
    }
  }
  return script;
}

// The elements of `sequence` that `other` holds too, and where each stands in `sequence`.
void KeepShared(const std::vector<std::uint32_t>& sequence, const std::vector<std::uint32_t>& other,
                std::vector<std::uint32_t>& shared, std::vector<std::size_t>& where) {
  std::vector<std::uint32_t> sorted = other;
  std::sort(sorted.begin(), sorted.end());
  for (std::size_t i = 0; i < sequence.size(); ++i) {
    if (std::binary_search(sorted.begin(), sorted.end(), sequence[i])) {
      shared.push_back(sequence[i]);
      where.push_back(i);
    }
  }
}

}  // namespace

ChangeMarks MarkChanges(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b,
                        std::size_t costLimit) {
  MyersDiff diff(a, b, costLimit);
  diff.Run();
  return diff.TakeMarks();
}

std::vector<Edit> DiffSequences(const std::vector<std::uint32_t>& a,
                                const std::vector<std::uint32_t>& b, std::size_t costLimit) {
  std::vector<std::uint32_t> sharedA, sharedB;
  std::vector<std::size_t> whereA, whereB;
  KeepShared(a, b, sharedA, whereA);
  KeepShared(b, a, sharedB, whereB);
  const ChangeMarks marks = MarkChanges(sharedA, sharedB, costLimit);
  std::vector<bool> removed(a.size(), true), added(b.size(), true);
  for (std::size_t i = 0; i < whereA.size(); ++i) removed[whereA[i]] = marks.removed[i];
  for (std::size_t i = 0; i < whereB.size(); ++i) added[whereB[i]] = marks.added[i];
  return ScriptOf(removed, added);
}

}  // namespace korvane
