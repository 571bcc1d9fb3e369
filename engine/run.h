// One whole replacement run over a workspace folder.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/run_listener.h"

namespace korvane {

// How a run may differ from the plain one; the default is the plain run.
struct RunOptions {
  // Leaves Output alone: nothing is emptied or written, yet everything is reported as if it were.
  bool DryRun = false;
  // When set, receives every output file the run writes (or would write, in a dry run) with the
  // input file's name, its bytes as read, and the output's bytes, before the file's FileWritten.
  // The output is then built in memory as a whole, so set it only when the bytes are needed.
  std::function<void(const std::string& name, std::string_view input, std::string_view output)>
      OutputWritten;
};

// Empties Output, lists Input, reads both block list files, then for every Input entry loads it,
// tries every block of ItemsToBeReplaced.txt on it, writes the changed file into Output, and tells
// `listener` about each step. `workspaceFolder` has no trailing separator.
// Throws the FileError of the first file that cannot be read or written; what was done before it
// (emptied Output, earlier output files, earlier listener calls) remains.
void RunReplacement(const std::string& workspaceFolder, RunListener& listener,
                    const RunOptions& options = {});

}  // namespace korvane
