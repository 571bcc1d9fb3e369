// The replacement run written as literally as its rules read: every block collected anew and
// scanned line by line over every file. Slow, and kept as the model the real run must agree with.
#pragma once

#include <string>

#include "engine/run_listener.h"

namespace korvane::reference {

void RunReplacementLiterally(const std::string& workspaceFolder, RunListener& listener);

// The same with output files that keep their input's line breaks as
// WriteOutputFileKeepingBreaks says.
void RunReplacementKeepingLineEndingsLiterally(const std::string& workspaceFolder,
                                               RunListener& listener);

}  // namespace korvane::reference
