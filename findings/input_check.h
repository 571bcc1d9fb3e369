// The findings about a workspace's Input before a run: a run over a missing or empty Input
// reports "0 of 0" and succeeds, and one over an entry it cannot read stops there with an error,
// after Output was emptied.
#pragma once

#include <string>
#include <vector>

#include "engine/input_listing.h"
#include "findings/finding.h"

namespace korvane {

// The findings about the folder `inputFolder` (a trailing separator allowed) for a run that takes
// its files as `selection` says: that it does not exist (also when something else than a folder
// has its name), that it is empty, that a subfolder of the walk cannot be opened or listed (then
// nothing more, since the run stops before it takes any file), that the run takes none of what it
// holds, or per entry taken that the run would stop on ("Input/<path>", folders joined by "/": a
// folder, a pipe, device or socket, or an entry that cannot be opened, such as a link to
// nothing), in the run's order. Every one changes the outcome. Opens no file: each entry costs one
// question to the file system, through its open folder.
std::vector<Finding> InputFindings(const std::string& inputFolder,
                                   const InputSelection& selection = {});

}  // namespace korvane
