// Which files of Input a run works through, and in which order: Input's own entries, or with
// the walk of its subfolders the files of its whole tree; either way chosen by the globs of an
// EntryFilter.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/directory.h"
#include "engine/glob.h"

namespace korvane {

// What a run lists of Input.
struct InputSelection {
  bool Recursive = false;  // walk every subfolder; otherwise list Input's own entries
  EntryFilter Filter;      // the entries taken
};

// A subfolder of Input that the walk could not open or list.
struct UnreadFolder {
  std::string Path;    // relative to Input, "/" between folders
  std::string Reason;  // the system's
};

// What the listing of Input found.
struct InputListing {
  // The entries taken, each as its path relative to Input with "/" between folders.
  std::vector<std::string> Files;
  // For each of Files, whether the listing itself saw a regular file there (not a link to one):
  // what needs no further question to the file system to be known a file.
  std::vector<bool> KnownFiles;
  // The POSIX bits of each subfolder walked, by its path as in Files (0 where the system has
  // none), for the folders that mirror them in Output.
  std::map<std::string, unsigned> FolderPermissions;
  // The subfolders whose files are not known, in walk order.
  std::vector<UnreadFolder> UnreadFolders;
};

// The entries of the open folder `input` that `selection` takes. Without Recursive: Input's own
// entries in the file system's order, subfolders among them as any other entry. With Recursive: a
// folder's entries in the file system's order, where each subfolder (never a link to one) gives
// way to its own entries, and so on down; subfolders themselves are not listed. Subfolders are
// opened through their parent, never by path, so a tree of any depth is walked; one that cannot
// be opened or listed goes to UnreadFolders. A missing or unreadable Input adds nothing and
// raises no error.
InputListing ListInput(const Directory& input, const InputSelection& selection);

// Throws FileError "Cannot open folder "<path>". <reason>" for the first of `listing`'s unread
// folders, if it has one: a run that took the rest would leave their files out without a word.
// `input` is Input as listed.
void CheckEveryFolderRead(const Directory& input, const InputListing& listing);

// `relativePath` with the system's separator between folders, as the report names a file.
std::string NativePath(std::string relativePath);

}  // namespace korvane
