// Open folders with POSIX calls: everything below the folder goes through its descriptor
// (openat, mkdirat, fstatat, unlinkat), so no path is resolved twice and no link is followed.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/directory.h"
#include "engine/folder.h"
#include "engine/platform.h"

namespace korvane {
namespace {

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

// Opens the folder open as `fd` once more, for reading, whatever way it was opened.
int Reopen(int fd) { return ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); }

// Calls `visit` with the listing and each entry of the open folder `folder` but "." and "..". The
// listing reads through a descriptor of its own, which closedir closes. Returns 0, or the errno
// value of a listing that could not be had or broke off.
template <typename Visit>
int ForEachEntry(int folder, Visit visit) {
  const int listed = Reopen(folder);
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

// The names of the entries of the folder open as `fd` but "." and "..", those for which
// `wanted(entry)` holds, last first: taken from the back, they come in the file system's order.
// Returns 0, or the errno that kept the folder from being listed.
template <typename Wanted>
int ListNames(int fd, Wanted wanted, std::vector<std::string>& names) {
  const int error = ForEachEntry(fd, [&](DIR*, const dirent& entry) {
    if (wanted(entry)) names.emplace_back(entry.d_name);
  });
  if (error != 0) return error;
  std::reverse(names.begin(), names.end());
  return 0;
}

// A walk down a tree that holds one folder of it open at a time, however deep it goes, and one
// path: down into a subfolder by name, back up through "..", checking that the folder come back
// to is the one left. The top stays open all along, owned by the caller.
class DownWalk {
 public:
  explicit DownWalk(int top) : top_(top), folder_(top) {
    struct stat info {};
    if (::fstat(top, &info) == 0) Enter(IdentityOf(info));
  }
  ~DownWalk() {
    if (folder_ != top_) ::close(folder_);
  }
  DownWalk(const DownWalk&) = delete;
  DownWalk& operator=(const DownWalk&) = delete;

  // False when not even the top could be looked at.
  bool Started() const { return !line_.empty(); }
  int Folder() const { return folder_; }
  // The folder open now, relative to the top, with "/" between folders; empty at the top.
  const std::string& Path() const { return path_; }
  const FileIdentity& Identity() const { return line_.back(); }
  // True when the folder open now is also one of the folders on the way down to it.
  bool Repeats() const { return onTheWay_.count(Key(line_.back())) > 1; }

  // Opens the subfolder `name` of the folder open now and goes on from there. Returns 0, or the
  // errno why not (ENOTDIR or ELOOP when there is a file or a link in its place), and stays.
  int Down(const std::string& name) {
    const int child = OpenSubfolder(folder_, name.c_str());
    struct stat info {};
    if (child < 0 || ::fstat(child, &info) != 0) {
      const int error = errno;
      if (child >= 0) ::close(child);
      return error;
    }
    if (folder_ != top_) ::close(folder_);
    folder_ = child;
    if (!path_.empty()) path_ += '/';
    path_ += name;
    Enter(IdentityOf(info));
    return 0;
  }

  // Goes back to the folder above. Returns 0, or the errno why not, ESTALE when the folder above is
  // not the one the walk came down from; the walk is then lost and must go no further.
  int Up() {
    const int parent =
        line_.size() == 2 ? top_ : ::openat(folder_, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) return errno;
    struct stat info {};
    const bool same = ::fstat(parent, &info) == 0 && IdentityOf(info) == line_[line_.size() - 2];
    ::close(folder_);
    folder_ = parent;
    onTheWay_.erase(onTheWay_.find(Key(line_.back())));
    line_.pop_back();
    const std::size_t cut = path_.rfind('/');
    path_.resize(cut == std::string::npos ? 0 : cut);
    return same ? 0 : ESTALE;
  }

 private:
  using IdentityKey = std::pair<std::uint64_t, std::uint64_t>;
  static IdentityKey Key(const FileIdentity& identity) { return {identity.Device, identity.Index}; }
  void Enter(const FileIdentity& identity) {
    line_.push_back(identity);
    onTheWay_.insert(Key(identity));
  }

  int top_;
  int folder_;
  std::string path_;
  std::vector<FileIdentity> line_;  // the top first, the folder open now last
  std::multiset<IdentityKey> onTheWay_;
};

// The folder `levels` levels above the folder at `path`, in words.
std::string LevelsAbove(std::size_t levels, const std::string& path) {
  const std::string named = "\"" + WithoutTrailingSeparators(path) + "\"";
  if (levels == 0) return named;
  if (levels == 1) return "the folder above " + named;
  return "the folder " + std::to_string(levels) + " levels above " + named;
}

bool IsFolderEntry(const dirent& entry) {
  return entry.d_type == DT_DIR || entry.d_type == DT_UNKNOWN;
}

// Visits the folders below the folder open as `top`, at `topPath`, depth first, without
// recursion: one list of the subfolders still to visit for each level on the way down, and one
// walk.
void VisitBelow(int top, const std::string& topPath, const FolderVisitor& visit) {
  // "cannot open "<path>": <reason>", the path of the folder below the top given by `relative`.
  const auto fail = [&topPath](const char* what, const std::string& relative, int error) {
    const std::string path = relative.empty() ? topPath : JoinPath(topPath, relative);
    throw FolderWalkError(std::string(what) + " \"" + WithoutTrailingSeparators(path) +
                          "\": " + SystemErrorText(error));
  };
  DownWalk walk(top);
  if (!walk.Started()) fail("cannot look at", "", errno);
  std::vector<std::vector<std::string>> pending(1);
  if (const int error = ListNames(top, IsFolderEntry, pending.back())) {
    fail("cannot list", "", error);
  }
  while (!pending.empty()) {
    std::vector<std::string>& names = pending.back();
    if (names.empty()) {
      pending.pop_back();
      if (pending.empty()) break;
      const std::string left = walk.Path();
      if (const int error = walk.Up()) {
        if (error != ESTALE) fail("cannot come back up from", left, error);
        throw FolderWalkError("the folder above \"" + JoinPath(topPath, left) +
                              "\" changed while it was searched");
      }
      continue;
    }
    const std::string name = std::move(names.back());
    names.pop_back();
    const int error = walk.Down(name);
    // Gone meanwhile, or not a folder after all: nothing below it to visit.
    if (error == ENOENT || error == ENOTDIR || error == ELOOP) continue;
    if (error != 0) {
      fail("cannot open", walk.Path().empty() ? name : walk.Path() + "/" + name, error);
    }
    if (!visit(walk.Path(), walk.Identity())) return;
    pending.emplace_back();
    // A folder already on the way down is being searched already; entering it would never end.
    if (walk.Repeats()) continue;
    if (const int listError = ListNames(walk.Folder(), IsFolderEntry, pending.back())) {
      fail("cannot list", walk.Path(), listError);
    }
  }
}

// `name` below the folder at `folder`, a path relative to the top with "/" between folders.
std::string Below(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "/" + name;
}

// Deletes the entry `name` of the folder open as `fd` unless it is a read-only file, and reports
// whether it stayed: a read-only file, or one the system would not delete. A folder is not
// looked at. Gone meanwhile, it did not stay.
bool DeleteOrKeep(int fd, const std::string& name, const struct stat& info) {
  if (S_ISREG(info.st_mode) && (info.st_mode & 0222) == 0) return true;  // read-only
  return ::unlinkat(fd, name.c_str(), 0) != 0 && errno != ENOENT;
}

// Empties the folder open as `top` and the folders below it as ClearTree says, without recursion,
// and returns what stayed.
std::vector<std::string> ClearBelow(int top) {
  std::vector<std::string> stayed;
  DownWalk walk(top);
  if (!walk.Started()) return stayed;
  std::vector<std::vector<std::string>> pending(1);
  // For each folder entered, how many entries had stayed when it was: a folder that stays with
  // none named below it is named itself.
  std::vector<std::size_t> stayedBefore;
  const auto any = [](const dirent&) { return true; };
  (void)ListNames(top, any, pending.back());
  while (!pending.empty()) {
    std::vector<std::string>& names = pending.back();
    if (names.empty()) {
      pending.pop_back();
      if (pending.empty()) break;
      const std::string left = walk.Path();
      const bool namedBelow = stayed.size() > stayedBefore.back();
      stayedBefore.pop_back();
      // Lost on the way up, the walk would delete in a folder it never meant to: what it had
      // still to empty stays.
      if (walk.Up() != 0) {
        stayed.push_back(left + "/");
        std::string folder = left;
        for (std::size_t level = pending.size(); level-- > 0;) {
          const std::size_t cut = folder.rfind('/');
          folder.resize(cut == std::string::npos ? 0 : cut);
          for (const std::string& name : pending[level]) stayed.push_back(Below(folder, name));
        }
        return stayed;
      }
      const std::string name = left.substr(left.rfind('/') + 1);
      // Fails when not empty: a folder that holds what stayed stays too.
      if (::unlinkat(walk.Folder(), name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT &&
          !namedBelow) {
        stayed.push_back(left + "/");
      }
      continue;
    }
    const std::string name = std::move(names.back());
    names.pop_back();
    struct stat info {};
    if (::fstatat(walk.Folder(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) stayed.push_back(Below(walk.Path(), name));
      continue;
    }
    if (S_ISDIR(info.st_mode)) {
      const std::string path = Below(walk.Path(), name);
      if (const int error = walk.Down(name)) {
        if (error != ENOENT) stayed.push_back(path + "/");
        continue;
      }
      pending.emplace_back();
      stayedBefore.push_back(stayed.size());
      if (!walk.Repeats()) (void)ListNames(walk.Folder(), any, pending.back());
      continue;
    }
    if (DeleteOrKeep(walk.Folder(), name, info)) stayed.push_back(Below(walk.Path(), name));
  }
  return stayed;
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

bool Directory::IsMissing() const { return openError_ == ENOENT || openError_ == ENOTDIR; }

std::vector<FileIdentity> Directory::Ancestry() const {
  std::vector<FileIdentity> line;
  if (IsMissing()) return line;
  if (!IsOpen()) {
    throw FolderWalkError("cannot open " + LevelsAbove(0, path_) + ": " +
                          SystemErrorText(openError_));
  }
  std::set<std::pair<std::uint64_t, std::uint64_t>> passed;
  int fd = Descriptor(handle_);
  const auto release = [this](int folder) {
    if (folder != Descriptor(handle_)) ::close(folder);
  };
  for (;;) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
      const int error = errno;
      release(fd);
      throw FolderWalkError("cannot look at " + LevelsAbove(line.size(), path_) + ": " +
                            SystemErrorText(error));
    }
    // The root is its own parent, and that ends the walk.
    const bool atRoot = !line.empty() && IdentityOf(info) == line.back();
    if (atRoot || !passed.insert({info.st_dev, info.st_ino}).second) {
      release(fd);
      if (atRoot) return line;
      // A file system that leads up in a circle cannot say where the folder lies.
      throw FolderWalkError("the way up from it comes back to a folder passed, at " +
                            LevelsAbove(line.size(), path_));
    }
    line.push_back(IdentityOf(info));
    const int parent = ::openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int error = errno;
    release(fd);
    if (parent < 0) {
      throw FolderWalkError("cannot open " + LevelsAbove(line.size(), path_) + ": " +
                            SystemErrorText(error));
    }
    fd = parent;
  }
}

void Directory::VisitFoldersBelow(const FolderVisitor& visit) const {
  if (IsOpen()) VisitBelow(Descriptor(handle_), path_, visit);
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

void Directory::List(std::vector<std::string>& names) const {
  if (!IsOpen()) return;
  (void)ForEachEntry(Descriptor(handle_),
                     [&](DIR*, const dirent& entry) { names.emplace_back(entry.d_name); });
}

int Directory::ListEntries(std::vector<FolderEntry>& entries) const {
  if (!IsOpen()) return openError_;
  std::vector<FolderEntry> listed;
  const int error = ForEachEntry(Descriptor(handle_), [&](DIR* dir, const dirent& entry) {
    bool isFolder = entry.d_type == DT_DIR;
    bool isFile = entry.d_type == DT_REG;
    if (entry.d_type == DT_UNKNOWN) {
      struct stat info {};
      const bool known = ::fstatat(::dirfd(dir), entry.d_name, &info, AT_SYMLINK_NOFOLLOW) == 0;
      isFolder = known && S_ISDIR(info.st_mode);
      isFile = known && S_ISREG(info.st_mode);
    }
    listed.push_back({entry.d_name, isFolder, isFile});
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

std::vector<std::string> Directory::ClearTree() const {
  return IsOpen() ? ClearBelow(Descriptor(handle_)) : std::vector<std::string>();
}

std::vector<std::string> Directory::Clear() const {
  std::vector<std::string> names;
  List(names);
  std::vector<std::string> stayed;
  for (const std::string& name : names) {
    struct stat info {};
    if (::fstatat(Descriptor(handle_), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) stayed.push_back(name);
      continue;
    }
    if (S_ISDIR(info.st_mode)) continue;
    if (DeleteOrKeep(Descriptor(handle_), name, info)) stayed.push_back(name);
  }
  return stayed;
}

}  // namespace korvane
