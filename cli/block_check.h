// --check: what a block list file holds, marker line by marker line, and the findings about the
// two block list files of a workspace that make a run do something other than it seems to say.
#pragma once

#include <string_view>

#include "engine/line_list.h"

namespace korvane {

// The findings about a workspace's ItemsToBeReplaced.txt (`items`) and Replacement.txt
// (`replacements`) bytes, one line each, "Replacement/<file>:<line>: <what>", in file and line
// order; empty when there is nothing to report.
LineList CheckBlockFiles(std::string_view items, std::string_view replacements);

}  // namespace korvane
