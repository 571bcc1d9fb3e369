// RunPlan: what a run works out once from the two block lists, since it is the same for every
// input file: the walk's attempts, the block each attempt tries, and each block's new text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/block_list.h"
#include "engine/line_list.h"

namespace korvane {

struct PlannedBlock {
  std::string Id;
  LineList Lines;           // every line of ItemsToBeReplaced.txt that carries Id, in list order
  std::string Replacement;  // every line of Replacement.txt that carries Id, each ended by CR LF
  LineList ReplacementLines;  // the same lines without their breaks
  bool Unmarks = false;     // the id equals the unmarked mark, so finding it changes no line
};

struct RunPlan {
  std::vector<PlannedBlock> Blocks;   // one per distinct id the walk lands on
  std::vector<std::size_t> Attempts;  // the walk, in order: an index into Blocks per attempt
};

// Lines in a row of a block list that carry one id: a block, or several blocks of that id.
struct IdRun {
  std::string_view Id;
  std::size_t Lines = 0;
};

// The walk over a block list whose lines carry the ids of `runs` in order. It stands on a line,
// tries all lines of that line's id, and advances by the number of lines with that id in the
// whole list; an id used by two blocks can therefore be tried twice, and blocks lying between its
// landing points are skipped. Returns, per attempt in order, the index of the run it lands in.
std::vector<std::size_t> WalkAttempts(const std::vector<IdRun>& runs);

// The plan of the walk over `items`.
RunPlan MakeRunPlan(const BlockList& items, const BlockList& replacements);

}  // namespace korvane
