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
// the run would stop on ("Input/<name>": a folder, a pipe, device or socket, or a file that cannot
// be opened), in listing order. Every one changes the outcome. Reads no file.
std::vector<Finding> InputFindings(const std::string& inputFolder);

}  // namespace korvane
