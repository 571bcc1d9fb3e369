// The marks of a run that replaces every occurrence of each block rather than the first.
#pragma once

#include "engine/block_finder.h"
#include "engine/line_marks.h"
#include "engine/run_plan.h"

namespace korvane {

// The lines as the walk of `plan` leaves them when each attempt paints every occurrence of its
// block in `occurrences` (BlockFinder::FindEvery's answer for the plan's blocks) over the marks of
// earlier attempts, and a block whose id is the unmarked mark clears them. Each occurrence opens at
// the first line still marked by it, so that its block's new text goes in once per occurrence;
// two adjacent occurrences of one block stay two stretches.
//
// Takes time in the number of occurrences (times the logarithm of the number of distinct blocks
// found), however many attempts paint them: an attempt's occurrences are all painted over by any
// later attempt of a block with the same lines, so only the last such attempt counts.
MarkedLines MarkEveryOccurrence(const RunPlan& plan, const BlockFinder::Occurrences& occurrences);

}  // namespace korvane
