// The open folders below one open folder that a run works through file by file: the folders of
// Input's tree it reads from, and those of Output's tree it writes into, made as needed.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/directory.h"

namespace korvane {

// Hands out the folder of each file below an open root, opened name by name through its parent
// and never through a link, so that no path is resolved, however deep. The folders of the last
// file stay open, so the files of one folder, which a walk takes one after another, cost no
// further opening; only one descriptor per level is held.
class FolderChain {
 public:
  // The POSIX bits for the folder at `folderPath` (relative to the root, "/" between folders)
  // when it is missing and is to be made.
  using MakeWith = std::function<unsigned(const std::string& folderPath)>;

  // `root` is not owned and must outlive the chain. Missing folders are made, with the bits
  // `makeWith` gives, when it is set; otherwise they come back not open.
  explicit FolderChain(const Directory& root, MakeWith makeWith = nullptr)
      : root_(root), makeWith_(std::move(makeWith)) {}

  // The folder in which the file at `relativePath` (folders joined by "/") lies. Never throws: a
  // folder that cannot be made or opened (a file or a link in its place) comes back not open, so
  // that reading or writing in it fails naming the file and the reason. Valid until the next
  // call.
  const Directory& FolderOf(const std::string& relativePath);

 private:
  const Directory& OpenFolderOf(const std::string& relativePath);

  const Directory& root_;
  const MakeWith makeWith_;
  std::vector<std::string> names_;                   // the folders open below root_, in order
  std::vector<std::unique_ptr<Directory>> folders_;  // folders_[i] is names_[0..i] below root_
  std::string lastFolderPath_;  // the folder part of the last path asked for, with its "/"
  const Directory* lastFolder_ = nullptr;  // what was handed out for it
};

// The last name of `relativePath`, the file's own name within its folder.
std::string NameInFolder(const std::string& relativePath);

}  // namespace korvane
