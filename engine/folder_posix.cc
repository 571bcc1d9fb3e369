// Probing files with POSIX calls.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

#include "engine/folder.h"
#include "engine/platform.h"

namespace korvane {

bool CanOpenFile(const std::string& path) {
  // O_NONBLOCK keeps the open from waiting on a pipe that has no writer, and O_NOCTTY keeps a
  // terminal from becoming the process's controlling one.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat info {};
  // A folder also opens with O_RDONLY, so a successful open is not enough. Asking through the
  // descriptor judges the very file that was opened, even if the path changes meanwhile.
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  ::close(fd);
  return regular;
}

bool MakeFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0777) == 0) return true;
  if (errno == EEXIST) return false;
  throw std::runtime_error("Cannot create folder \"" + path + "\". " + SystemErrorText(errno));
}

namespace {

// What the entry `name` in the folder open as `folder` (AT_FDCWD: the working folder) is, links
// followed.
EntryKind KindOfEntryAt(int folder, const char* name) {
  struct stat info {};
  if (::fstatat(folder, name, &info, 0) != 0) {
    // ENOTDIR means a file stands where a folder is needed, as for "a.txt/b" when a.txt is a file.
    // A dangling link gives ENOENT and so is Missing too, while EACCES, for one, ends as Unknown.
    return errno == ENOENT || errno == ENOTDIR ? EntryKind::Missing : EntryKind::Unknown;
  }
  if (S_ISDIR(info.st_mode)) return EntryKind::Folder;
  return S_ISREG(info.st_mode) ? EntryKind::File : EntryKind::Special;
}

}  // namespace

EntryKind KindOfEntry(const std::string& path) { return KindOfEntryAt(AT_FDCWD, path.c_str()); }

EntryKind KindOfEntry(const Directory& folder, const std::string& name) {
  if (!folder.IsOpen()) return EntryKind::Unknown;
  return KindOfEntryAt(static_cast<int>(folder.Handle()), name.c_str());
}

}  // namespace korvane
