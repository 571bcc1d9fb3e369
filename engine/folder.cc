// Paths, and listing and emptying folders through Directory; probing a file is in folder_posix.cc
// and folder_win32.cc.
#include "engine/folder.h"

#include <exception>

#include "engine/directory.h"
#include "engine/platform.h"

namespace korvane {

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (!folder.empty() && folder.back() == kPathSeparator) return folder + name;
  return folder + kPathSeparator + name;
}

std::string WithoutTrailingSeparators(std::string path) {
  // "C:\" is the root of drive C, and "C:" without its separator the current folder there.
  const std::size_t keep = kPathSeparator == '\\' && path.size() >= 2 && path[1] == ':' ? 3 : 1;
  while (path.size() > keep && path.back() == kPathSeparator) path.pop_back();
  return path;
}

void MakeFolderAndParents(const std::string& path) {
  // Each leading part of the path up to a separator, then the whole: a part that is a drive, a
  // server's name or a folder already there fails or is kept, and the walk goes on.
  const char separators[] = {'/', kPathSeparator, '\0'};
  for (std::size_t end = path.find_first_of(separators, 1);;
       end = path.find_first_of(separators, end + 1)) {
    try {
      MakeFolder(path.substr(0, end));
    } catch (const std::exception&) {
    }
    if (end == std::string::npos) return;
  }
}

void ListFolder(const std::string& folder, LineList& names) { Directory(folder).List(names); }

void ClearFolder(const std::string& folder) { (void)Directory(folder).Clear(); }

}  // namespace korvane
