// Edit scripts between two sequences of numbers: the lines of two files, numbered so that equal
// lines get equal numbers, are compared as such sequences.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvane {

// One step of an edit script that turns sequence A into sequence B.
enum class Edit : char {
  Keep,    // the next element of A is the next element of B
  Remove,  // the next element of A is not in B
  Add,     // the next element of B is not in A
};

// Above this many edits in one part of the comparison, the search stops looking for the shortest
// script there and splits that part at the furthest point it has reached.
inline constexpr std::size_t kDiffCostLimit = 1024;

// An edit script from `a` to `b`: Keep and Remove steps consume `a` in order, Keep and Add steps
// consume `b`, and within each run of changes the Removes come before the Adds. The script is the
// shortest one (fewest Removes and Adds) as long as no part of the comparison needs more than
// `costLimit` edits; past that it is still correct but may be longer. Time O((N+M) D) with the
// limit bounding D per part, memory O(N+M).
std::vector<Edit> DiffSequences(const std::vector<std::uint32_t>& a,
                                const std::vector<std::uint32_t>& b,
                                std::size_t costLimit = kDiffCostLimit);

// Per element of A whether the script removes it, and per element of B whether it adds it. The
// script itself follows from them: within each run of changes the Removes come first.
struct ChangeMarks {
  std::vector<bool> removed;
  std::vector<bool> added;
};

// The marks of the script DiffSequences makes from `a` to `b` when each holds only elements that
// the other holds too. An element that the other sequence lacks is never kept, so leaving all such
// elements out before the search changes no shortest script, and spares it the long runs of lines
// that all changed (every line, when a file's line ends change); this is the search alone.
ChangeMarks MarkChanges(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b,
                        std::size_t costLimit = kDiffCostLimit);

}  // namespace korvane
