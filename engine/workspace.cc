#include "engine/workspace.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/errors.h"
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

namespace {

std::string WithoutTrailingSeparator(std::string path) {
  while (path.size() > 1 && path.back() == kPathSeparator) path.pop_back();
  return path;
}

// True when `inner` is `outer` or lies anywhere below it; both already resolved.
bool IsSameOrInside(const std::filesystem::path& inner, const std::filesystem::path& outer) {
  return std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end()).first == outer.end();
}

}  // namespace

void CheckOutputFolder(const WorkspacePaths& paths) {
  std::error_code error;
  const std::string output = WithoutTrailingSeparator(paths.OutputFolder);
  const std::filesystem::path resolvedOutput = std::filesystem::canonical(output, error);
  if (error) return;  // nothing there to empty
  const std::string sep(1, kPathSeparator);
  for (const std::string& folder : {paths.Folder, paths.InputFolder, paths.Folder + sep + "Replacement"}) {
    const std::string guarded = WithoutTrailingSeparator(folder);
    const std::filesystem::path resolved = std::filesystem::canonical(guarded, error);
    if (!error && IsSameOrInside(resolved, resolvedOutput)) {
      throw FileError("Output folder \"" + output + "\" is the same as or contains \"" + guarded + "\"");
    }
  }
}

}  // namespace korvane
