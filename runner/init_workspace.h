// --init: a new workspace in one command, with both block list files holding a commented example.
#pragma once

#include <cstdio>
#include <string>

#include "engine/line_list.h"
#include "report/bilingual.h"

namespace korvane {

// The example ItemsToBeReplaced.txt and Replacement.txt: a few lines outside any block that say
// how blocks work (a run ignores them), then one block each.
LineList ExampleItemsFile();
LineList ExampleReplacementFile();

// Lays out a workspace in `folder` (made when missing): Input, Output and Replacement with the
// two example block list files. Leaves every part that already exists as it is, file or folder,
// and never writes into a file that is there. Prints to `out` what it made and what it left, then
// the next steps, in `language`, and returns the exit status: 0, or 1 when a part could not be
// made (its error goes to `err`). The example files are in English whatever the language.
int LayOutWorkspace(const std::string& folder, const LanguageCode& language,
                    std::FILE* out = stdout, std::FILE* err = stderr);

}  // namespace korvane
