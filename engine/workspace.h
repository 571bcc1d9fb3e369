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

}  // namespace korvane
