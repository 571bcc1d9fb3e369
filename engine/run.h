// One whole replacement run over a workspace folder.
#pragma once

#include <string>

#include "engine/run_listener.h"

namespace korvane {

// Empties Output, lists Input, reads both block list files, then for every Input entry loads it,
// tries every block of ItemsToBeReplaced.txt on it, writes the changed file into Output, and tells
// `listener` about each step. `workspaceFolder` has no trailing separator.
// Throws the FileError of the first file that cannot be read or written; what was done before it
// (emptied Output, earlier output files, earlier listener calls) remains.
void RunReplacement(const std::string& workspaceFolder, RunListener& listener);

}  // namespace korvane
