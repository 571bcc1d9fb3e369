/*
 * Keeps a stack of open folders matching the last path asked for and reopens only the part that
 * differs, each folder through its parent.
 */
#include "engine/output_tree.h"

namespace korvane {

const Directory& OutputTree::FolderOf(const std::string& relativePath) {
  std::vector<std::string> wanted;
  for (std::size_t start = 0, slash; (slash = relativePath.find('/', start)) != std::string::npos;
       start = slash + 1) {
    wanted.push_back(relativePath.substr(start, slash - start));
  }
  // After "a/b/x", a call for "a/c/y" shares one folder: b is closed and c opened under a.
  std::size_t shared = 0;
  while (shared < wanted.size() && shared < names_.size() && wanted[shared] == names_[shared]) {
    ++shared;
  }
  names_.resize(shared);
  folders_.resize(shared);
  for (std::size_t i = shared; i < wanted.size(); ++i) {
    const Directory& parent = i == 0 ? root_ : *folders_.back();
    folders_.push_back(parent.Subfolder(wanted[i], true));
    names_.push_back(wanted[i]);
  }
  return folders_.empty() ? root_ : *folders_.back();
}

}  // namespace korvane
