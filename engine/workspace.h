// Where a run finds its files: everything is derived from the workspace folder, the folder that
// holds the program's executable.
#pragma once

#include <string>

namespace korvane {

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

// Guards the emptying of Output: throws FileError "Output folder "<Output>" is the same as or
// contains "<folder>"" when Output resolves, through links, to the workspace folder, Input or
// Replacement, or to a folder that holds one of them. A missing Output passes.
void CheckOutputFolder(const WorkspacePaths& paths);

}  // namespace korvane
