#include "engine/workspace.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "engine/errors.h"
#include "engine/folder.h"
#include "engine/input_listing.h"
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
  paths.ItemsFile = JoinPath(folder, kReplacementFolderName + sep + kItemsFileName);
  paths.ReplacementFile = JoinPath(folder, kReplacementFolderName + sep + kReplacementFileName);
  paths.SettingsFile = JoinPath(folder, kSettingsFileName);
  paths.InputFolder = JoinPath(folder, kInputFolderName + sep);
  paths.OutputFolder = JoinPath(folder, kOutputFolderName + sep);
  return paths;
}

namespace {

bool Holds(const std::vector<FileIdentity>& folders, const FileIdentity& folder) {
  return std::find(folders.begin(), folders.end(), folder) != folders.end();
}

// Runs `check`; when a walk through folders it needs cannot be finished, the guard cannot tell
// whether Output stands in `relation` to `folder`, and refuses rather than pass.
template <typename Check>
auto Decided(const std::string& outputPath, const char* relation, const std::string& folder,
             Check check) {
  try {
    return check();
  } catch (const FolderWalkError& error) {
    throw FileError("Cannot tell whether Output folder \"" + outputPath + "\" " + relation + " \"" +
                    folder + "\": " + error.what());
  }
}

constexpr char kIsInside[] = "lies inside";
constexpr char kHolds[] = "is the same as or contains";

}  // namespace

void CheckOutputFolder(const WorkspacePaths& paths, const Directory& output) {
  // Each folder is compared by what it is, never by how its path is spelled: a link, a bind mount
  // or another spelling of the same folder must not get past.
  if (!output.IsOpen()) return;  // nothing there to empty or write into
  const std::string outputPath = WithoutTrailingSeparators(paths.OutputFolder);
  const std::string input = WithoutTrailingSeparators(paths.InputFolder);
  const std::string replacement = JoinPath(paths.Folder, kReplacementFolderName);
  const std::vector<FileIdentity> outputLine =
      Decided(outputPath, kIsInside, input, [&output] { return output.Ancestry(); });

  std::vector<std::pair<std::string, std::vector<FileIdentity>>> guarded;
  for (const std::string& folder : {WithoutTrailingSeparators(paths.Folder), input, replacement}) {
    guarded.emplace_back(folder, Decided(outputPath, kHolds, folder,
                                         [&folder] { return Directory(folder).Ancestry(); }));
  }
  for (const auto& [folder, line] : guarded) {
    if (Holds(line, outputLine.front())) {
      throw FileError("Output folder \"" + outputPath + "\" " + kHolds + " \"" + folder + "\"");
    }
  }
  // Output lies in the workspace (the first guarded folder) by design, but never in Input or
  // Replacement.
  const std::vector<FileIdentity> outputParents(outputLine.begin() + 1, outputLine.end());
  for (auto it = guarded.begin() + 1; it != guarded.end(); ++it) {
    // Named, not bound: a lambda below takes the folder, and not every compiler lets a lambda
    // take a structured binding.
    const std::string& folder = it->first;
    const std::vector<FileIdentity>& line = it->second;
    if (line.empty()) continue;
    // Walking up from Output finds it below a folder through links; a bind mount hides that
    // way up, and only a search down from the folder finds Output there.
    if (Holds(outputParents, line.front()) || Decided(outputPath, kIsInside, folder, [&] {
          return Directory(folder).HasBelow(outputLine.front());
        })) {
      throw FileError("Output folder \"" + outputPath + "\" is inside \"" + folder + "\"");
    }
  }
}

void CheckOutputTree(const WorkspacePaths& paths, const Directory& output) {
  if (!output.IsOpen()) return;  // nothing there to empty or write into
  using Key = std::pair<std::uint64_t, std::uint64_t>;
  std::map<Key, std::string> guarded;  // each folder that must stay out of reach, by identity
  const auto guard = [&guarded](const FileIdentity& identity, const std::string& path) {
    guarded.emplace(Key{identity.Device, identity.Index}, path);
  };
  const std::string outputPath = WithoutTrailingSeparators(paths.OutputFolder);
  const std::string workspace = WithoutTrailingSeparators(paths.Folder);
  for (const FileIdentity& identity :
       Decided(outputPath, kHolds, workspace, [&] { return Directory(workspace).Ancestry(); })) {
    guard(identity, workspace);
  }
  const std::string sep(1, kPathSeparator);
  for (const std::string& folder : {WithoutTrailingSeparators(paths.InputFolder),
                                    JoinPath(paths.Folder, kReplacementFolderName)}) {
    Decided(outputPath, kHolds, folder, [&] {
      const Directory tree(folder);
      const std::vector<FileIdentity> line = tree.Ancestry();
      if (line.empty()) return;
      guard(line.front(), folder);
      tree.VisitFoldersBelow([&](const std::string& relativePath, const FileIdentity& identity) {
        guard(identity, folder + sep + NativePath(relativePath));
        return true;
      });
    });
  }
  // Output's own tree is searched for each of them at once; not seeing all of it, the guard
  // cannot tell about any, and names the first, Input.
  Decided(outputPath, kHolds, WithoutTrailingSeparators(paths.InputFolder), [&] {
    output.VisitFoldersBelow([&](const std::string&, const FileIdentity& identity) {
      const auto found = guarded.find(Key{identity.Device, identity.Index});
      if (found == guarded.end()) return true;
      throw FileError("Output folder \"" + outputPath + "\" " + kHolds + " \"" + found->second +
                      "\"");
    });
  });
}

}  // namespace korvane
