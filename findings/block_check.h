// --check: what a block list file holds, marker line by marker line, and the findings about the
// two block list files of a workspace that make a run do something other than it seems to say.
#pragma once

#include <string_view>
#include <vector>

#include "engine/line_list.h"
#include "findings/finding.h"

namespace korvane {

// The findings about a workspace's ItemsToBeReplaced.txt (`items`) and Replacement.txt
// (`replacements`) bytes, each about "Replacement/<file>", in file and line order; empty when
// there is nothing to report. Those that change the outcome: ids used twice, blocks never tried
// or tried more than once, begin markers without an end, marker lines taken into an open block,
// blocks with id 0, and blocks whose lines will be deleted for want of replacement lines. The
// others: empty blocks, lines ending in blanks, end markers that close nothing, NUL bytes,
// replacement blocks never used and a second total that counts something else than the
// attempts.
std::vector<Finding> BlockFileFindings(std::string_view items, std::string_view replacements);

// BlockFileFindings as --check prints them, one line each in English: "Replacement/<file>:<line>:
// <what>".
LineList CheckBlockFiles(std::string_view items, std::string_view replacements);

}  // namespace korvane
