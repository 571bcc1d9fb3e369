// The findings about a workspace's Input before a run: a run over a missing or empty Input
// reports "0 of 0" and succeeds, and one over an entry it cannot read stops there with an error,
// after Output was emptied.
#pragma once

#include <string>
#include <vector>

#include "cli/finding.h"

namespace korvane {

// The findings about the folder `inputFolder` (a trailing separator allowed): that it does not
// exist (also when something else than a folder has its name), that it is empty, or per entry
// the run would stop on ("Input/<name>": a folder, a pipe, device or socket, or an entry that
// cannot be opened, such as a link to nothing), in listing order; subfolders not when the run
// walks them (`walksSubfolders`). Every one changes the outcome. Opens no file: each entry costs
// one question to the file system.
std::vector<Finding> InputFindings(const std::string& inputFolder, bool walksSubfolders = false);

}  // namespace korvane
