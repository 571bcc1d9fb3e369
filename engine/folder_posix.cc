// Listing, emptying and probing folders with POSIX calls.
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/folder.h"
#include "engine/platform.h"

namespace korvane {
void ListFolder(const std::string& folder, std::string_view mask, LineList& names) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (MatchesMask(name, mask)) names.emplace_back(name);
  }
}

void ClearFolder(const std::string& folder, std::string_view mask) {
  LineList names;
  ListFolder(folder, mask, names);
  for (const std::string& name : names) {
    const std::string path = JoinPath(folder, name);
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) continue;
    const bool readOnlyFile = S_ISREG(info.st_mode) && (info.st_mode & 0222) == 0;
    if (readOnlyFile || S_ISDIR(info.st_mode)) continue;
    (void)::unlink(path.c_str());
  }
}

bool CanOpenFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat info {};
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  ::close(fd);
  return regular;
}

}  // namespace korvane
