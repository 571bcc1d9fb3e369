// Open folders with POSIX calls: everything below the folder goes through its descriptor
// (openat, fstatat, unlinkat), so no path is resolved twice.
#include <cerrno>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/directory.h"
#include "engine/folder.h"

namespace korvane {
namespace {

// No real tree is this deep; the bound only keeps a broken file system from looping forever.
constexpr int kMostFolderLevels = 4096;

FileIdentity IdentityOf(const struct stat& info) {
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

int Descriptor(std::intptr_t handle) { return static_cast<int>(handle); }

// Whether `folder` is below the folder open as `fd`, which this closes. Depth first, one open
// descriptor per level, through descriptors only, so that no path is resolved and no link
// followed; each folder looked at takes one from `budget`.
bool SearchBelow(int fd, const FileIdentity& folder, int& budget) {
  if (fd < 0) return false;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(fd), ::closedir);
  if (!dir) {
    ::close(fd);
    return false;
  }
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == ".." || (entry->d_type != DT_DIR && entry->d_type != DT_UNKNOWN)) {
      continue;
    }
    const int child =
        ::openat(::dirfd(dir.get()), entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (child < 0) continue;
    struct stat info {};
    const bool isTheFolder = ::fstat(child, &info) == 0 && IdentityOf(info) == folder;
    if (isTheFolder || --budget < 0) {
      ::close(child);
      return isTheFolder;
    }
    if (SearchBelow(child, folder, budget)) return true;
  }
  return false;
}

}  // namespace

Directory::Directory(std::string path) : path_(std::move(path)) {
  int fd = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#ifdef O_PATH
  // A folder that may be written but not listed still takes new files.
  if (fd < 0 && errno == EACCES) fd = ::open(path_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
#endif
  if (fd < 0) {
    openError_ = errno;
    return;
  }
  handle_ = fd;
}

Directory::~Directory() {
  if (IsOpen()) ::close(Descriptor(handle_));
}

std::vector<FileIdentity> Directory::Ancestry() const {
  std::vector<FileIdentity> line;
  if (!IsOpen()) return line;
  int fd = Descriptor(handle_);
  for (int level = 0; level < kMostFolderLevels; ++level) {
    struct stat info {};
    const bool known = ::fstat(fd, &info) == 0;
    // The root is its own parent, and that ends the walk.
    const bool atRoot = known && !line.empty() && IdentityOf(info) == line.back();
    if (known && !atRoot) line.push_back(IdentityOf(info));
    const int parent = known && !atRoot
                           ? ::openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                           : -1;
    if (fd != Descriptor(handle_)) ::close(fd);
    if (parent < 0) break;
    fd = parent;
  }
  return line;
}

bool Directory::HasBelow(const FileIdentity& folder) const {
  if (!IsOpen()) return false;
  int budget = kMostFoldersSearched;
  return SearchBelow(::openat(Descriptor(handle_), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC), folder,
                     budget);
}

void Directory::List(std::string_view mask, std::vector<std::string>& names) const {
  if (!IsOpen()) return;
  // The listing reads through a descriptor of its own, which closedir closes.
  const int listed = ::openat(Descriptor(handle_), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listed < 0) return;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(listed), ::closedir);
  if (!dir) {
    ::close(listed);
    return;
  }
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (MatchesMask(name, mask)) names.emplace_back(name);
  }
}

void Directory::Clear(std::string_view mask) const {
  std::vector<std::string> names;
  List(mask, names);
  for (const std::string& name : names) {
    struct stat info {};
    if (::fstatat(Descriptor(handle_), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    const bool readOnlyFile = S_ISREG(info.st_mode) && (info.st_mode & 0222) == 0;
    if (readOnlyFile || S_ISDIR(info.st_mode)) continue;
    (void)::unlinkat(Descriptor(handle_), name.c_str(), 0);
  }
}

}  // namespace korvane
