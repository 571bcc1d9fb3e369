// LineMarks: which lines of a file the found blocks cover, as painted stretches. A block found
// later paints over the marks of an earlier one; the stretch of a block whose id is the unmarked
// mark is painted clear.
#pragma once

#include <cstdint>
#include <map>

namespace korvane {

class LineMarks {
 public:
  struct Stretch {
    std::int64_t end;   // one past the last line
    std::size_t block;  // index of the block that marks it
  };

  // Marks lines [first, end) with `block`, over whatever marked them before.
  void Paint(std::int64_t first, std::int64_t end, std::size_t block);
  // Leaves lines [first, end) unmarked.
  void Clear(std::int64_t first, std::int64_t end);

  bool Empty() const { return stretches_.empty(); }
  // Marked stretches by first line, disjoint and in line order.
  const std::map<std::int64_t, Stretch>& Stretches() const { return stretches_; }

 private:
  std::map<std::int64_t, Stretch> stretches_;
};

}  // namespace korvane
