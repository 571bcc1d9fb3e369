// LineMarks: which lines of a file the found blocks cover, as painted stretches. A block found
// later paints over the marks of an earlier one; the stretch of a block whose id is the unmarked
// mark is painted clear.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace korvane {

// A marked stretch as the output is built from it: lines [first, end) covered by `block`, whose
// new text goes in at the stretch's first line when `opens`, that is at the first line still
// marked by the occurrence of the block that painted it.
struct MarkedStretch {
  std::int64_t first;
  std::int64_t end;
  std::size_t block;
  bool opens;
};
using MarkedLines = std::vector<MarkedStretch>;  // disjoint, in line order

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

  // The marked stretches in line order, each block of the `blockCount` opening at its first stretch:
  // every block paints its one occurrence, so its stretches are the pieces of that occurrence.
  MarkedLines Flatten(std::size_t blockCount) const;

 private:
  std::map<std::int64_t, Stretch> stretches_;  // by first line, disjoint
};

}  // namespace korvane
