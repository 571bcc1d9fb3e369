#include "engine/workspace.h"

#include "engine/platform.h"

namespace korvane {

std::string WorkspaceFolderOf(const std::string& executablePath) {
  const std::size_t last = executablePath.rfind(kPathSeparator);
  if (last == std::string::npos) return executablePath;
  return executablePath.substr(0, last);
}

WorkspacePaths MakeWorkspacePaths(const std::string& folder) {
  const std::string sep(1, kPathSeparator);
  WorkspacePaths paths;
  paths.Folder = folder;
  paths.ItemsFile = folder + sep + "Replacement" + sep + "ItemsToBeReplaced.txt";
  paths.ReplacementFile = folder + sep + "Replacement" + sep + "Replacement.txt";
  paths.SettingsFile = folder + sep + "Settings.txt";
  paths.InputFolder = folder + sep + "Input" + sep;
  paths.OutputFolder = folder + sep + "Output" + sep;
  return paths;
}

}  // namespace korvane
