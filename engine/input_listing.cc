#include "engine/input_listing.h"

#include <algorithm>
#include <memory>

#include "engine/directory.h"
#include "engine/folder.h"
#include "engine/platform.h"

namespace korvane {
namespace {

// Appends the files of `folder`, whose path relative to Input is `prefix` without its final "/",
// and of its subfolders, in walk order.
void Walk(const Directory& folder, const std::string& prefix, const EntryFilter& filter,
          std::vector<std::string>& files) {
  std::vector<FolderEntry> entries;
  folder.ListEntries(entries);
  for (const FolderEntry& entry : entries) {
    const std::string path = prefix + entry.Name;
    if (!entry.IsFolder) {
      if (filter.TakesFile(path, entry.Name)) files.push_back(path);
    } else if (filter.WalksFolder(path, entry.Name)) {
      Walk(*folder.Subfolder(entry.Name, false), path + "/", filter, files);
    }
  }
}

}  // namespace

std::vector<std::string> ListInput(const std::string& inputFolder,
                                   const InputSelection& selection) {
  std::vector<std::string> files;
  if (selection.Recursive) {
    Walk(Directory(inputFolder), "", selection.Filter, files);
    return files;
  }
  ListFolder(inputFolder, kEveryName, files);
  std::erase_if(files, [&selection](const std::string& name) {
    return !selection.Filter.TakesFile(name, name);
  });
  return files;
}

std::string NativePath(std::string relativePath) {
  std::replace(relativePath.begin(), relativePath.end(), '/', kPathSeparator);
  return relativePath;
}

}  // namespace korvane
