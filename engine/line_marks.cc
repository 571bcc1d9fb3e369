#include "engine/line_marks.h"

#include <iterator>
#include <vector>

namespace korvane {

void LineMarks::Paint(std::int64_t first, std::int64_t end, std::size_t block) {
  Clear(first, end);
  stretches_.emplace(first, Stretch{end, block});
}

void LineMarks::Clear(std::int64_t first, std::int64_t end) {
  auto it = stretches_.lower_bound(first);
  // A stretch that starts before `first` and reaches into the range keeps only its head, and its
  // tail past `end` survives as a stretch of its own.
  if (it != stretches_.begin()) {
    auto before = std::prev(it);
    if (before->second.end > first) {
      const Stretch whole = before->second;
      before->second.end = first;
      if (whole.end > end) stretches_.emplace(end, Stretch{whole.end, whole.block});
    }
  }
  while (it != stretches_.end() && it->first < end) {
    const Stretch whole = it->second;
    it = stretches_.erase(it);
    if (whole.end > end) {
      stretches_.emplace(end, whole);
      break;
    }
  }
}

MarkedLines LineMarks::Flatten(std::size_t blockCount) const {
  MarkedLines marks;
  marks.reserve(stretches_.size());
  std::vector<bool> opened(blockCount, false);
  for (const auto& [first, stretch] : stretches_) {
    marks.push_back({first, stretch.end, stretch.block, !opened[stretch.block]});
    opened[stretch.block] = true;
  }
  return marks;
}

}  // namespace korvane
