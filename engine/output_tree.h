// The folders of Output that a run writes into: Output itself, and for a run over Input's tree
// the subfolders that mirror Input's, made as needed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/directory.h"

namespace korvane {

// Hands out the folder for each output file, through the open Output folder and never through a
// link. The folders of the last file stay open, so the files of one folder, which a walk writes
// one after another, cost no further opening.
class OutputTree {
 public:
  // `root` is the open Output folder; it is not owned and must outlive the tree.
  explicit OutputTree(const Directory& root) : root_(root) {}

  // The folder in which the file at `relativePath` (folders joined by "/") goes, made with its
  // missing parents. Never throws: a folder that cannot be made or opened (a file or a link in
  // its place) comes back not open, so that writing into it fails naming the file and the
  // reason. Valid until the next call.
  const Directory& FolderOf(const std::string& relativePath);

 private:
  const Directory& root_;
  std::vector<std::string> names_;                   // the folders open below root_, in order
  std::vector<std::unique_ptr<Directory>> folders_;  // folders_[i] is names_[0..i] below root_
};

}  // namespace korvane
