// Reading and atomically replacing files with POSIX calls.
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/file_io.h"
#include "engine/file_io_internal.h"
#include "engine/platform.h"

namespace korvane {
namespace {

using namespace file_io_internal;

// Closes a descriptor when the scope ends, whatever way it ends.
class FdCloser {
 public:
  explicit FdCloser(int fd) : fd_(fd) {}
  ~FdCloser() { ::close(fd_); }
  FdCloser(const FdCloser&) = delete;
  FdCloser& operator=(const FdCloser&) = delete;

 private:
  int fd_;
};

// A read-only file is one whose mode grants write permission to nobody; root could still write
// it, so the mode is tested rather than access().
bool IsReadOnly(const struct stat& info) { return (info.st_mode & 0222) == 0; }

// Follows a chain of symlinks so the content replaces the file a link points at, not the link.
// A dangling link leads to its target, which the save then creates, as opening the path would.
// Sets `info` to the status of the path it returns, and says whether that path exists.
std::string FollowLinks(const std::string& path, struct stat& info, bool& exists) {
  std::string current = path;
  for (int hops = 0; hops < 40; ++hops) {
    exists = ::lstat(current.c_str(), &info) == 0;
    if (!exists || !S_ISLNK(info.st_mode)) return current;
    std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 4096), '\0');
    const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
    if (length <= 0) break;
    target.resize(static_cast<std::size_t>(length));
    current = target.front() == kPathSeparator ? target : FolderOf(current) + kPathSeparator + target;
  }
  // A loop of links, or one that can't be read: whatever the system makes of the path decides.
  exists = ::stat(current.c_str(), &info) == 0;
  return current;
}

// Reads what is there, up to `size` bytes; 0 at the end of the file.
std::size_t ReadSome(int fd, char* into, std::size_t size, const std::string& path) {
  for (;;) {
    const ssize_t got = ::read(fd, into, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) ThrowCannotOpen(path, SystemErrorText(errno));
  }
}

}  // namespace

FileBytes ReadWholeFile(const std::string& path) {
  // O_NONBLOCK keeps a FIFO without a writer from blocking the open; it is refused just below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) ThrowCannotOpen(path, SystemErrorText(errno));
  FdCloser closer(fd);

  struct stat info {};
  if (::fstat(fd, &info) != 0) ThrowCannotOpen(path, SystemErrorText(errno));
  if (S_ISDIR(info.st_mode)) ThrowCannotOpen(path, SystemErrorText(EISDIR));
  if (!S_ISREG(info.st_mode)) ThrowCannotOpen(path, "Not a regular file");

  return ReadAllBytes(static_cast<std::size_t>(info.st_size), [&](char* into, std::size_t room) {
    return ReadSome(fd, into, room, path);
  });
}

AtomicFileWriter::AtomicFileWriter(const std::string& path) : path_(path) {
  struct stat existing {};
  bool exists = false;
  targetPath_ = FollowLinks(path, existing, exists);
  if (exists) {
    if (S_ISDIR(existing.st_mode)) ThrowCannotCreate(path_, SystemErrorText(EISDIR));
    if (!S_ISREG(existing.st_mode)) ThrowCannotCreate(path_, "Not a regular file");
    if (IsReadOnly(existing)) ThrowCannotCreate(path_, SystemErrorText(EACCES));
  }

  const std::string folder = FolderOf(targetPath_);
  for (int attempt = 0; fd_ < 0; ++attempt) {
    tempPath_ = PartialFilePath(folder);
    fd_ = ::open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd_ < 0 && (errno != EEXIST || attempt == 100)) {
      const int error = errno;
      tempPath_.clear();
      ThrowCannotCreate(path_, SystemErrorText(error));
    }
  }
  // A replaced file keeps its permissions; a new one gets the usual 0666 less the umask.
  if (exists) (void)::fchmod(fd_, existing.st_mode & 07777);
  buffer_.reserve(kWriteBufferSize);
}

AtomicFileWriter::~AtomicFileWriter() {
  if (fd_ >= 0) ::close(fd_);
  if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
}

void AtomicFileWriter::Commit() {
  Flush();
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) ThrowStreamWriteError();
  if (::rename(tempPath_.c_str(), targetPath_.c_str()) != 0) {
    ThrowCannotCreate(path_, SystemErrorText(errno));
  }
  tempPath_.clear();
}

void AtomicFileWriter::WriteFully(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) ThrowStreamWriteError();
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace korvane
