// Wildcard masks over entry names, and listing and emptying folders through Directory; probing a
// file is in folder_posix.cc and folder_win32.cc.
#include "engine/folder.h"

#include <exception>

#include "engine/directory.h"
#include "engine/platform.h"

namespace korvane {
namespace {

// Classic wildcard matching with backtracking to the last "*": linear in practice, no recursion.
bool MatchesWildcard(std::string_view name, std::string_view mask) {
  std::size_t n = 0, m = 0;
  std::size_t starMask = std::string_view::npos, starName = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || mask[m] == name[n])) {
      ++n;
      ++m;
    } else if (m < mask.size() && mask[m] == '*') {
      starMask = m++;
      starName = n;
    } else if (starMask != std::string_view::npos) {
      m = starMask + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

}  // namespace

bool MatchesMask(std::string_view name, std::string_view mask) {
  if (MatchesWildcard(name, mask)) return true;
  // A mask ending in ".*" also takes names without a dot, as "*.*" is relied on to take all.
  if (mask.size() >= 2 && mask.substr(mask.size() - 2) == ".*" &&
      name.find('.') == std::string_view::npos) {
    return MatchesWildcard(name, mask.substr(0, mask.size() - 2));
  }
  return false;
}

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

void ListFolder(const std::string& folder, std::string_view mask, LineList& names) {
  Directory(folder).List(mask, names);
}

void ClearFolder(const std::string& folder, std::string_view mask) {
  (void)Directory(folder).Clear(mask);
}

}  // namespace korvane
