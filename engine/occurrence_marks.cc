#include "engine/occurrence_marks.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace korvane {
namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();

// One list of occurrences as the last attempt that found it paints it.
struct Painter {
  const std::vector<std::int64_t>* starts;
  std::size_t block;
  std::int64_t length;
  std::size_t next = 0;      // its first occurrence the sweep has not reached yet
  std::int64_t opened = -1;  // the start of its occurrence that opened last
};

// An occurrence that covers the sweep's line, unless it ended before it.
struct Covering {
  std::size_t painter;  // the later the painter's attempt, the higher
  std::int64_t start;
  std::int64_t end;
};

// The painters in the order of their last attempts, each list found by some attempt once.
std::vector<Painter> PaintersInWalkOrder(const RunPlan& plan,
                                         const BlockFinder::Occurrences& occurrences) {
  std::vector<std::size_t> lastAttempt(occurrences.starts.size(), kNone);  // by list
  for (std::size_t attempt = 0; attempt < plan.Attempts.size(); ++attempt) {
    const std::size_t list = occurrences.listOfBlock[plan.Attempts[attempt]];
    if (!occurrences.starts[list].empty()) lastAttempt[list] = attempt;
  }
  std::vector<std::size_t> attempts;
  for (const std::size_t attempt : lastAttempt) {
    if (attempt != kNone) attempts.push_back(attempt);
  }
  std::sort(attempts.begin(), attempts.end());
  std::vector<Painter> painters;
  painters.reserve(attempts.size());
  for (const std::size_t attempt : attempts) {
    const std::size_t block = plan.Attempts[attempt];
    painters.push_back({&occurrences.Of(block), block,
                        static_cast<std::int64_t>(plan.Blocks[block].Lines.size())});
  }
  return painters;
}

}  // namespace

MarkedLines MarkEveryOccurrence(const RunPlan& plan, const BlockFinder::Occurrences& occurrences) {
  std::vector<Painter> painters = PaintersInWalkOrder(plan, occurrences);
  const auto nextStart = [&painters](std::size_t painter) {
    return (*painters[painter].starts)[painters[painter].next];
  };
  // A sweep down the lines: `waiting` holds the painters with occurrences still to come, the one
  // whose next starts first on top; `covering` the occurrences reached, the latest painter's on
  // top, those that ended being dropped once they come to the top. At each line where an
  // occurrence starts or the top one ends, the top one marks the lines up to the next such line.
  const auto startsLater = [&nextStart](std::size_t a, std::size_t b) {
    return nextStart(a) > nextStart(b);
  };
  const auto paintedEarlier = [](const Covering& a, const Covering& b) {
    return a.painter < b.painter;
  };
  std::vector<std::size_t> waiting(painters.size());
  for (std::size_t painter = 0; painter < painters.size(); ++painter) waiting[painter] = painter;
  std::make_heap(waiting.begin(), waiting.end(), startsLater);
  std::vector<Covering> covering;

  MarkedLines marks;
  std::size_t occurrenceCount = 0;  // as many stretches as there are, unless some cut others
  for (const Painter& painter : painters) occurrenceCount += painter.starts->size();
  marks.reserve(occurrenceCount);
  Covering shown{kNone, 0, 0};  // the occurrence that marks the last stretch of `marks`
  for (std::int64_t at = 0;;) {
    while (!waiting.empty() && nextStart(waiting.front()) <= at) {
      std::pop_heap(waiting.begin(), waiting.end(), startsLater);
      Painter& painter = painters[waiting.back()];
      const std::int64_t start = (*painter.starts)[painter.next];
      covering.push_back({waiting.back(), start, start + painter.length});
      std::push_heap(covering.begin(), covering.end(), paintedEarlier);
      if (++painter.next < painter.starts->size()) {
        std::push_heap(waiting.begin(), waiting.end(), startsLater);
      } else {
        waiting.pop_back();
      }
    }
    while (!covering.empty() && covering.front().end <= at) {
      std::pop_heap(covering.begin(), covering.end(), paintedEarlier);
      covering.pop_back();
    }
    const std::int64_t comesNext = waiting.empty() ? kNever : nextStart(waiting.front());
    if (covering.empty()) {
      if (waiting.empty()) break;
      at = comesNext;
      continue;
    }
    const Covering top = covering.front();
    const std::int64_t end = std::min(top.end, comesNext);
    Painter& painter = painters[top.painter];
    if (!plan.Blocks[painter.block].Unmarks) {
      if (!marks.empty() && marks.back().end == at && shown.painter == top.painter &&
          shown.start == top.start) {
        marks.back().end = end;  // only an occurrence beneath it began here
      } else {
        marks.push_back({at, end, painter.block, painter.opened != top.start});
        painter.opened = top.start;
        shown = top;
      }
    }
    at = end;
  }
  return marks;
}

}  // namespace korvane
