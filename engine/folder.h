// Folder operations of a run: paths, listing, emptying and probing files.
#pragma once

#include <string>

#include "engine/directory.h"
#include "engine/line_list.h"

namespace korvane {

// `folder` and `name` joined by one separator, also when `folder` already ends with one.
std::string JoinPath(const std::string& folder, const std::string& name);

// `path` without the separators at its end, except that a path of separators only keeps one.
std::string WithoutTrailingSeparators(std::string path);

// Appends the names of `folder`'s entries, in the file system's own order, without "." and "..",
// hidden files and subfolders included. A missing or unreadable folder adds nothing and raises no
// error.
void ListFolder(const std::string& folder, LineList& names);

// Deletes the entries of `folder` as far as they can be deleted: subfolders and read-only files
// (whose mode grants write permission to nobody) stay, failures are ignored.
void ClearFolder(const std::string& folder);

// What a path is to a run that opens it as an input file, links followed: missing, a regular file,
// a folder, another kind of file (a pipe, a device, a socket), or something the system will not
// tell about (a folder on the way that may not be searched). Asks the file system about the path
// only: nothing is opened, read or created, so a file that is there but may not be read counts as
// a file.
enum class EntryKind { Missing, File, Folder, Special, Unknown };
EntryKind KindOfEntry(const std::string& path);

// The same for the entry `name` right inside the open `folder`, asked through the folder itself,
// so that the entry's path may be of any length (see ReadWholeFile). Unknown when the folder is
// not open.
EntryKind KindOfEntry(const Directory& folder, const std::string& name);

// Makes the folder at `path`, one level, as a user's own folder is made (the umask decides its
// bits). Returns false when anything stands at `path` already, and throws "Cannot create folder
// "PATH". Reason" when the system refuses.
bool MakeFolder(const std::string& path);

// Makes the folder at `path` and every missing folder above it. What cannot be made is passed
// over: it shows when something is made inside it.
void MakeFolderAndParents(const std::string& path);

// True when `path` is an existing regular file (links followed) that can be opened for reading
// right now; reads and creates nothing.
bool CanOpenFile(const std::string& path);

}  // namespace korvane
