/*
 * Builds and removes unusual file system entries through direct POSIX calls, turning a failed call
 * into an exception that carries the errno text. The deep-path functions walk down from an open
 * folder descriptor one name at a time, so no single call sees the whole path. Writing and reading
 * share that walk, and removal recurses by descriptor in the same way.
 */
#include "tests/support/special_entries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "engine/file_io.h"
#include "tests/support/files.h"

namespace korvane::test {
namespace {

// Reads errno only on failure, so the call being tested must be the last one that set it.
void Check(bool done, const std::string& what, const std::string& path) {
  if (!done) {
    throw std::runtime_error("test set-up cannot " + what + " " + path + ": " +
                             std::strerror(errno));
  }
}

// Closes a descriptor when the scope ends.
struct Closer {
  // May be -1 after a failed open; the destructor then does nothing, so callers can wrap first and
  // check afterwards.
  int fd;
  ~Closer() {
    if (fd >= 0) ::close(fd);
  }
};

// Removes the entry `name` of the folder open as `parent`, and all it holds.
void RemoveAt(int parent, const std::string& name) {
  // O_DIRECTORY and O_NOFOLLOW make the open fail for files and for links, even links to folders.
  // Those are unlinked themselves, and a link's target stays untouched.
  const int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    (void)::unlinkat(parent, name.c_str(), 0);
    return;
  }
  // From here the stream owns fd, and closedir closes it; a separate close would hit a descriptor
  // already released.
  DIR* dir = ::fdopendir(fd);
  Check(dir != nullptr, "list", name);
  // The names are gathered before anything is removed, since deleting entries while readdir walks
  // the folder may change what it returns.
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view entryName = entry->d_name;
    if (entryName != "." && entryName != "..") names.emplace_back(entryName);
  }
  for (const std::string& entryName : names) RemoveAt(::dirfd(dir), entryName);
  ::closedir(dir);
  // AT_REMOVEDIR removes only an empty folder, so this has to follow the loop over the children.
  Check(::unlinkat(parent, name.c_str(), AT_REMOVEDIR) == 0, "remove", name);
}

// Opens the folder at `relativePath`'s folders below `folder`, making them when `make` is set;
// returns -1 when one is missing. `name` is set to the file's own name.
int OpenDeepFolder(const std::string& folder, const std::string& relativePath, bool make,
                   std::string& name) {
  // The caller owns the returned descriptor. For "a/b/c.txt" the walk opens a below the folder,
  // then b below a, and returns b's descriptor with name set to "c.txt". A path without "/"
  // returns the starting folder itself.
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  Check(fd >= 0, "open", folder);
  std::size_t start = 0;
  for (std::size_t slash; (slash = relativePath.find('/', start)) != std::string::npos;
       start = slash + 1) {
    const std::string part = relativePath.substr(start, slash - start);
    // The result is ignored because the folder may already exist; the openat that follows shows
    // whether it is usable.
    if (make) (void)::mkdirat(fd, part.c_str(), 0755);
    const int child = ::openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::close(fd);
    // The parent is closed by now, so returning early leaves no descriptor open.
    if (child < 0) return -1;
    fd = child;
  }
  name = relativePath.substr(start);
  return fd;
}

}  // namespace

void WriteDeep(const std::string& folder, const std::string& relativePath, std::string_view bytes) {
  std::string name;
  const Closer parent{OpenDeepFolder(folder, relativePath, true, name)};
  Check(parent.fd >= 0, "make the folders of", relativePath);
  const Closer file{::openat(parent.fd, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                             0644)};
  Check(file.fd >= 0 && ::write(file.fd, bytes.data(), bytes.size()) ==
                            static_cast<ssize_t>(bytes.size()),
        "write", relativePath);
}

std::optional<std::string> ReadDeep(const std::string& folder, const std::string& relativePath) {
  std::string name;
  const Closer parent{OpenDeepFolder(folder, relativePath, false, name)};
  if (parent.fd < 0) return std::nullopt;
  const Closer file{::openat(parent.fd, name.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) return std::nullopt;
  std::string bytes;
  char buffer[4096];
  for (ssize_t got; (got = ::read(file.fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, got);
  return bytes;
}

void RemoveDeep(const std::string& folder, const std::string& name) {
  const Closer parent{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  Check(parent.fd >= 0, "open", folder);
  RemoveAt(parent.fd, name);
}

void MakeFolder(const std::string& path) {
  Check(::mkdir(path.c_str(), 0755) == 0, "make folder", path);
}

void MakeFifo(const std::string& path) {
  Check(::mkfifo(path.c_str(), 0644) == 0, "make FIFO", path);
}

void MakeSocket(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The strict comparison leaves room for the terminating zero, which the zeroed address already
  // holds.
  Check(path.size() < sizeof(address.sun_path), "bind a socket at so long a path", path);
  path.copy(address.sun_path, path.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  Check(fd >= 0, "open a socket for", path);
  const int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
  // close may overwrite errno, so bind's value is kept aside and put back for Check to report.
  const int error = errno;
  ::close(fd);  // the socket file stays
  errno = error;
  Check(bound == 0, "bind a socket at", path);
}

void MakeLink(const std::string& target, const std::string& path) {
  Check(::symlink(target.c_str(), path.c_str()) == 0, "make link", path);
}

void MakeReadOnlyFile(const std::string& path, std::string_view bytes) {
  // The bytes go in first, while the file can still be opened for writing.
  WriteBytes(path, bytes);
  Check(::chmod(path.c_str(), 0444) == 0, "make read-only", path);
}

std::vector<std::string> PartialFilesIn(const std::string& folder) {
  std::vector<std::string> partial;
  for (const std::string& name : ListingOf(folder)) {
    if (name.starts_with(kPartialFilePrefix)) partial.push_back(name);
  }
  return partial;
}

void PrintTo(const Obstacle& obstacle, std::ostream* out) { *out << obstacle.name; }

// Unless handled, SIGALRM ends the whole process after 30 seconds. A process has one alarm, so
// guards must not overlap: the first to go would cancel the other's.
HangGuard::HangGuard() { ::alarm(30); }
HangGuard::~HangGuard() { ::alarm(0); }

}  // namespace korvane::test
