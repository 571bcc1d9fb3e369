// Where the file name or block id lies in a line of the run report, so that a view can keep it
// from reordering the rest of the line (a name may hold right-to-left text or bidi controls).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace korvane {

// A part of a line, in the units of the view that passed it: [Begin, End).
struct NameSpan {
  std::size_t Begin = 0;
  std::size_t End = 0;
};

// The name in a numbered file line ("12. " and the name, to the end of the line) or the block id
// in an outcome line (four spaces, the id, " - " and an outcome word of either language), in a
// line as UTF-16 text. Any other line has none. An id may contain " - " and an outcome word
// itself: the line's last one is the outcome.
std::optional<NameSpan> FindReportName(std::u16string_view line);

}  // namespace korvane
