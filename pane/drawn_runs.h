// The pieces a view draws a line of the pane in. Each is drawn on its own, so that bidi reordering
// never crosses from one into another: the file name or block id is a piece by itself, and a
// right-to-left name or a bidi control in it cannot move the number, the dash or the outcome word.
// The selection's ends cut pieces too, as they are drawn in other colours. A view that draws a
// piece as a paragraph of its own gets what bidi isolates give, without a mark in the text.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace korvane {

struct DrawnRun {
  std::ptrdiff_t Begin = 0;  // columns of the line, [Begin, End)
  std::ptrdiff_t End = 0;
  bool Selected = false;
  bool Name = false;  // the file name or block id

  friend bool operator==(const DrawnRun&, const DrawnRun&) = default;
};

// The pieces of `line` in order, none empty, with columns [selectedBegin, selectedEnd) selected
// (clamped to the line; nothing selected when they are equal).
std::vector<DrawnRun> DrawnRuns(std::u16string_view line, std::ptrdiff_t selectedBegin,
                                std::ptrdiff_t selectedEnd);

}  // namespace korvane
