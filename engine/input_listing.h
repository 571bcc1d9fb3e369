// Which files of Input a run works through, and in which order: Input's own entries, or with
// the walk of its subfolders the files of its whole tree; either way chosen by the globs of an
// EntryFilter.
#pragma once

#include <string>
#include <vector>

#include "engine/glob.h"

namespace korvane {

// What a run lists of Input.
struct InputSelection {
  bool Recursive = false;  // walk every subfolder; otherwise list Input's own entries
  EntryFilter Filter;      // the entries taken
};

// The entries of the folder `inputFolder` that `selection` takes, each as its path relative to
// Input with "/" between folders. Without Recursive: Input's own entries in the file system's
// order, subfolders among them as any other entry. With Recursive: a folder's entries in the
// file system's order, where each subfolder (never a link to one) gives way to its own entries,
// and so on down; subfolders themselves are not listed. A missing or unreadable folder adds
// nothing and raises no error.
std::vector<std::string> ListInput(const std::string& inputFolder, const InputSelection& selection);

// `relativePath` with the system's separator between folders, as the report names a file.
std::string NativePath(std::string relativePath);

}  // namespace korvane
