#include "engine/folder_chain.h"

#include <string_view>

namespace korvane {

const Directory& FolderChain::FolderOf(const std::string& relativePath) {
  // A walk takes the files of one folder one after another: the folder of the last file again
  // needs no look at the names.
  const std::size_t nameStart = relativePath.rfind('/') + 1;
  if (lastFolder_ && std::string_view(relativePath).substr(0, nameStart) == lastFolderPath_) {
    return *lastFolder_;
  }
  lastFolderPath_ = relativePath.substr(0, nameStart);
  lastFolder_ = &OpenFolderOf(relativePath);
  return *lastFolder_;
}

const Directory& FolderChain::OpenFolderOf(const std::string& relativePath) {
  std::vector<std::string> wanted;
  for (std::size_t start = 0, slash; (slash = relativePath.find('/', start)) != std::string::npos;
       start = slash + 1) {
    wanted.push_back(relativePath.substr(start, slash - start));
  }
  std::size_t shared = 0;
  while (shared < wanted.size() && shared < names_.size() && wanted[shared] == names_[shared]) {
    ++shared;
  }
  names_.resize(shared);
  folders_.resize(shared);
  std::size_t folderEnd = 0;  // where the path of wanted[0..i] ends in relativePath
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    folderEnd += (i == 0 ? 0 : 1) + wanted[i].size();
    if (i < shared) continue;
    const Directory& parent = i == 0 ? root_ : *folders_.back();
    folders_.push_back(makeWith_ ? parent.Subfolder(wanted[i], true,
                                                    makeWith_(relativePath.substr(0, folderEnd)))
                                 : parent.Subfolder(wanted[i], false));
    names_.push_back(wanted[i]);
  }
  return folders_.empty() ? root_ : *folders_.back();
}

std::string NameInFolder(const std::string& relativePath) {
  return relativePath.substr(relativePath.rfind('/') + 1);
}

}  // namespace korvane
