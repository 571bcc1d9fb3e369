#include "engine/input_listing.h"

#include <algorithm>
#include <memory>

#include "engine/errors.h"
#include "engine/folder.h"
#include "engine/platform.h"

namespace korvane {
namespace {

// Appends the files of the open `folder`, whose path relative to Input is `prefix` without its
// final "/", and of its subfolders, in walk order. One descriptor is held per level. Input itself
// that cannot be listed is taken as empty, as a missing one is.
void Walk(const Directory& folder, const std::string& prefix, const EntryFilter& filter,
          InputListing& listing) {
  std::vector<FolderEntry> entries;
  if (const int error = folder.ListEntries(entries); error != 0) {
    if (!prefix.empty()) {
      listing.UnreadFolders.push_back(
          {prefix.substr(0, prefix.size() - 1), Directory::ErrorText(error)});
    }
    return;
  }
  for (const FolderEntry& entry : entries) {
    const std::string path = prefix + entry.Name;
    if (!entry.IsFolder) {
      if (filter.TakesFile(path, entry.Name)) {
        listing.Files.push_back(path);
        listing.KnownFiles.push_back(entry.IsFile);
      }
      continue;
    }
    if (!filter.WalksFolder(path, entry.Name)) continue;
    const std::unique_ptr<Directory> subfolder = folder.Subfolder(entry.Name, false);
    if (!subfolder->IsOpen()) {
      listing.UnreadFolders.push_back({path, Directory::ErrorText(subfolder->OpenError())});
      continue;
    }
    listing.FolderPermissions[path] = subfolder->Permissions();
    Walk(*subfolder, path + "/", filter, listing);
  }
}

}  // namespace

InputListing ListInput(const Directory& input, const InputSelection& selection) {
  InputListing listing;
  if (selection.Recursive) {
    Walk(input, "", selection.Filter, listing);
    return listing;
  }
  std::vector<FolderEntry> entries;
  (void)input.ListEntries(entries);
  for (FolderEntry& entry : entries) {
    if (!selection.Filter.TakesFile(entry.Name, entry.Name)) continue;
    listing.Files.push_back(std::move(entry.Name));
    listing.KnownFiles.push_back(entry.IsFile);
  }
  return listing;
}

void CheckEveryFolderRead(const Directory& input, const InputListing& listing) {
  if (listing.UnreadFolders.empty()) return;
  const UnreadFolder& first = listing.UnreadFolders.front();
  throw FileError("Cannot open folder \"" + JoinPath(input.Path(), NativePath(first.Path)) +
                  "\". " + first.Reason);
}

std::string NativePath(std::string relativePath) {
  std::replace(relativePath.begin(), relativePath.end(), '/', kPathSeparator);
  return relativePath;
}

}  // namespace korvane
