// Where a run finds its files: everything is derived from the workspace folder, the folder that
// holds the program's executable.
#pragma once

#include <string>

#include "engine/directory.h"

namespace korvane {

// The names of the workspace's folders and files, for every layer that lays out, reads or tells
// of a workspace.
inline constexpr char kInputFolderName[] = "Input";
inline constexpr char kOutputFolderName[] = "Output";
inline constexpr char kReplacementFolderName[] = "Replacement";
inline constexpr char kItemsFileName[] = "ItemsToBeReplaced.txt";  // in Replacement
inline constexpr char kReplacementFileName[] = "Replacement.txt";  // in Replacement
inline constexpr char kSettingsFileName[] = "Settings.txt";

struct WorkspacePaths {
  std::string Folder;           // as given, without a trailing separator
  std::string ItemsFile;        // Folder/Replacement/ItemsToBeReplaced.txt
  std::string ReplacementFile;  // Folder/Replacement/Replacement.txt
  std::string SettingsFile;     // Folder/Settings.txt
  std::string InputFolder;      // Folder/Input/, ends with a separator
  std::string OutputFolder;     // Folder/Output/, ends with a separator
};

// The path cut before its last separator; a path without a separator comes back unchanged.
std::string WorkspaceFolderOf(const std::string& executablePath);

WorkspacePaths MakeWorkspacePaths(const std::string& folder);

// Guards the emptying of Output, the open `output` folder, before anything in it is deleted.
// Folders are compared by identity, so links, bind mounts and other spellings make no difference.
// Throws FileError "Output folder "<Output>" is the same as or contains "<folder>"" when Output is
// the workspace folder, Input or Replacement, or holds one of them, and "Output folder "<Output>"
// is inside "<folder>"" when Output lies anywhere below Input or Replacement. A missing Output, or
// one that could not be opened, passes: nothing in it can be deleted. Where a folder on the way
// cannot be opened or searched, the check does not pass but throws FileError "Cannot tell whether
// Output folder "<Output>" lies inside "<folder>": <reason>" (or "is the same as or contains").
void CheckOutputFolder(const WorkspacePaths& paths, const Directory& output);

// For a run that walks Input's tree and empties Output's: after CheckOutputFolder, throws
// FileError "Output folder "<Output>" is the same as or contains "<folder>"" when a folder
// anywhere below `output` (a bind mount, say) is the workspace folder or one that holds it, or a
// folder of Input's or Replacement's tree, so that emptying Output's tree cannot reach them.
// Searches every folder of those trees, however many and however deep; where a folder cannot be
// opened or searched, throws FileError "Cannot tell whether Output folder "<Output>" is the same
// as or contains "<folder>": <reason>".
void CheckOutputTree(const WorkspacePaths& paths, const Directory& output);

}  // namespace korvane
