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

// The same with every attempt marking every occurrence of its block (MatchEveryBlock) and telling
// the listener how many with BlockOccurrences, each occurrence replaced on its own; output files
// keep their line breaks as with RunReplacementKeepingLineEndingsLiterally when `keepLineEndings`.
void RunReplacementOfEveryOccurrenceLiterally(const std::string& workspaceFolder,
                                              RunListener& listener, bool keepLineEndings);

}  // namespace korvane::reference
