// Unified diffs of an input file against its output file, as --diff prints them. Lines are
// compared with their line breaks, so a file whose lines only changed their endings differs on
// every such line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/line_list.h"

namespace korvane {

// One step of an edit script that turns sequence A into sequence B.
enum class Edit : char {
  Keep,    // the next element of A is the next element of B
  Remove,  // the next element of A is not in B
  Add,     // the next element of B is not in A
};

// Above this many edits in one part of the comparison, DiffSequences stops looking for the
// shortest script there and splits that part at the furthest point it has reached.
inline constexpr std::size_t kDiffCostLimit = 1024;

// An edit script from `a` to `b`: Keep and Remove steps consume `a` in order, Keep and Add steps
// consume `b`, and within each run of changes the Removes come before the Adds. The script is the
// shortest one (fewest Removes and Adds) as long as no part of the comparison needs more than
// `costLimit` edits; past that it is still correct but may be longer. Time O((N+M) D) with the
// limit bounding D per part, memory O(N+M).
std::vector<Edit> DiffSequences(const std::vector<std::uint32_t>& a,
                                const std::vector<std::uint32_t>& b,
                                std::size_t costLimit = kDiffCostLimit);

// Splits `bytes` into lines that keep their line break: CR LF, lone CR and lone LF each end a
// line, and the last line may have no break. Every byte belongs to one line (NUL bytes too), so
// joining the lines gives `bytes` back.
std::vector<std::string_view> SplitKeepingBreaks(std::string_view bytes);

// The diff of `input` (Input/<name>) against `output` (Output/<name>), one entry per printed line,
// none holding a line break:
//   "--- Input/<name>", "+++ Output/<name>", then hunks "@@ -a,b +c,d @@" (",1" left out, as
//   usual) with 3 lines of context, lines prefixed by " ", "-" or "+" and
//   "\ No newline at end of file" after a line that has no break.
// Line breaks are not printed as such; when the changed lines do not all end the same way, every
// changed line shows its ending as "<CR><LF>", "<LF>" or "<CR>". A first note line says
// "Only line endings differ in <name>" when the files have the same lines but not the same bytes,
// and identical files give just "No difference in <name>".
LineList UnifiedFileDiff(const std::string& name, std::string_view input, std::string_view output);

}  // namespace korvane
