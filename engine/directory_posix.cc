// Open folders with POSIX calls: everything below the folder goes through its descriptor
// (openat, mkdirat, fstatat, unlinkat), so no path is resolved twice and no link is followed.
#include <cerrno>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/directory.h"
#include "engine/folder.h"
#include "engine/platform.h"

namespace korvane {
namespace {

// No real tree is this deep; the bound only keeps a broken file system from looping forever.
constexpr int kMostFolderLevels = 4096;

FileIdentity IdentityOf(const struct stat& info) {
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

int Descriptor(std::intptr_t handle) { return static_cast<int>(handle); }

using FolderVisitor =
    std::function<bool(const std::string& relativePath, const FileIdentity& identity)>;

// Opens the folder `name` inside the folder open as `fd`, never through a link.
int OpenSubfolder(int fd, const char* name) {
  return ::openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Visits the folders below the folder open as `fd`, which this closes, depth first, one open
// descriptor per level, through descriptors only, so that no path is resolved and no link
// followed; each folder visited takes one from `budget`. `prefix` is the folder's relative path
// with a "/" after it, or empty. Returns false once the visit is to stop.
bool VisitBelow(int fd, const std::string& prefix, const FolderVisitor& visit, int& budget) {
  if (fd < 0) return true;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(fd), ::closedir);
  if (!dir) {
    ::close(fd);
    return true;
  }
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == ".." || (entry->d_type != DT_DIR && entry->d_type != DT_UNKNOWN)) {
      continue;
    }
    const int child = OpenSubfolder(::dirfd(dir.get()), entry->d_name);
    if (child < 0) continue;
    struct stat info {};
    const bool known = ::fstat(child, &info) == 0;
    const std::string path = prefix + entry->d_name;
    bool goOn = false;
    try {
      goOn = --budget >= 0 && (!known || visit(path, IdentityOf(info)));
    } catch (...) {
      ::close(child);
      throw;
    }
    if (!goOn) {
      ::close(child);
      return false;
    }
    if (!VisitBelow(child, path + "/", visit, budget)) return false;
  }
  return true;
}

// Empties the folder open as `fd`, which this closes, and the folders below it as ClearTree says.
void ClearBelow(int fd) {
  if (fd < 0) return;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(fd), ::closedir);
  if (!dir) {
    ::close(fd);
    return;
  }
  // Deleting while listing may make a listing skip or repeat entries, so the names come first.
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  for (const std::string& name : names) {
    struct stat info {};
    if (::fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(info.st_mode)) {
      ClearBelow(OpenSubfolder(fd, name.c_str()));
      (void)::unlinkat(fd, name.c_str(), AT_REMOVEDIR);  // fails, as it should, when not empty
      continue;
    }
    if (S_ISREG(info.st_mode) && (info.st_mode & 0222) == 0) continue;  // read-only
    (void)::unlinkat(fd, name.c_str(), 0);
  }
}

// Calls `visit` with the listing and each entry of the open folder `folder` but "." and "..". The
// listing reads through a descriptor of its own, which closedir closes. Returns 0, or the errno
// value of a listing that could not be had or broke off.
template <typename Visit>
int ForEachEntry(int folder, Visit visit) {
  const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listed < 0) return errno;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(listed), ::closedir);
  if (!dir) {
    const int error = errno;
    ::close(listed);
    return error;
  }
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir.get());
    if (!entry) return errno;
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") visit(dir.get(), *entry);
  }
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

void Directory::VisitFoldersBelow(const FolderVisitor& visit) const {
  if (!IsOpen()) return;
  int budget = kMostFoldersSearched;
  VisitBelow(::openat(Descriptor(handle_), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC), "", visit,
             budget);
}

std::unique_ptr<Directory> Directory::Subfolder(const std::string& name, bool create,
                                                unsigned permissions) const {
  const std::string path = JoinPath(path_, name);
  if (!IsOpen()) return std::unique_ptr<Directory>(new Directory(path, -1, openError_));
  if (create) {
    if (::mkdirat(Descriptor(handle_), name.c_str(), 0700) == 0) {
      // The umask had its say in mkdirat; the bits asked for are set anew, before the folder is
      // opened, since a tight umask leaves it closed even to its owner. Never through a link.
      (void)::fchmodat(Descriptor(handle_), name.c_str(), (permissions & 0777) | 0700,
                       AT_SYMLINK_NOFOLLOW);
    } else if (errno != EEXIST) {
      return std::unique_ptr<Directory>(new Directory(path, -1, errno));
    }
  }
  const int fd = OpenSubfolder(Descriptor(handle_), name.c_str());
  // A link in the folder's place: O_NOFOLLOW says "too many levels of links", and the plain
  // "not a directory" tells the user more.
  const int error = fd >= 0 ? 0 : errno == ELOOP ? ENOTDIR : errno;
  return std::unique_ptr<Directory>(new Directory(path, fd, error));
}

void Directory::List(std::string_view mask, std::vector<std::string>& names) const {
  if (!IsOpen()) return;
  (void)ForEachEntry(Descriptor(handle_), [&](DIR*, const dirent& entry) {
    if (MatchesMask(entry.d_name, mask)) names.emplace_back(entry.d_name);
  });
}

int Directory::ListEntries(std::vector<FolderEntry>& entries) const {
  if (!IsOpen()) return openError_;
  std::vector<FolderEntry> listed;
  const int error = ForEachEntry(Descriptor(handle_), [&](DIR* dir, const dirent& entry) {
    bool isFolder = entry.d_type == DT_DIR;
    if (entry.d_type == DT_UNKNOWN) {
      struct stat info {};
      isFolder = ::fstatat(::dirfd(dir), entry.d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                 S_ISDIR(info.st_mode);
    }
    listed.push_back({entry.d_name, isFolder});
  });
  if (error != 0) return error;
  entries.insert(entries.end(), std::make_move_iterator(listed.begin()),
                 std::make_move_iterator(listed.end()));
  return 0;
}

unsigned Directory::Permissions() const {
  struct stat info {};
  if (!IsOpen() || ::fstat(Descriptor(handle_), &info) != 0) return 0;
  return info.st_mode & 0777;
}

std::string Directory::ErrorText(int error) { return SystemErrorText(error); }

void Directory::ClearTree() const {
  if (!IsOpen()) return;
  ClearBelow(::openat(Descriptor(handle_), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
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
