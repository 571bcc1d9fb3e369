// Reading and atomically replacing files with POSIX calls.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/file_io.h"
#include "engine/file_io_internal.h"
#include "engine/folder.h"
#include "engine/platform.h"

namespace korvane {
namespace {

using namespace file_io_internal;

// Closes a descriptor when the scope ends, whatever way it ends.
class FdCloser {
 public:
  explicit FdCloser(int fd) : fd_(fd) {}
  ~FdCloser() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Get() const { return fd_; }
  int Release() { return std::exchange(fd_, -1); }
  FdCloser(const FdCloser&) = delete;
  FdCloser& operator=(const FdCloser&) = delete;

 private:
  int fd_;
};

// A read-only file is one whose mode grants write permission to nobody; root could still write
// it, so the mode is tested rather than access().
bool IsReadOnly(const struct stat& info) { return (info.st_mode & 0222) == 0; }

int Descriptor(const Directory& folder) { return static_cast<int>(folder.Handle()); }

FileIdentity IdentityOf(const struct stat& info) {
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

// Refuses to replace what is not a plain file that may be written: a folder, a link, a device or
// other special file, or a read-only file.
void CheckReplaceable(const struct stat& existing, const std::string& path) {
  if (S_ISDIR(existing.st_mode)) ThrowCannotCreate(path, SystemErrorText(EISDIR));
  if (!S_ISREG(existing.st_mode)) ThrowCannotCreate(path, "Not a regular file");
  if (IsReadOnly(existing)) ThrowCannotCreate(path, SystemErrorText(EACCES));
}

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

// Opens the regular file `name` inside the folder open as `folder` (AT_FDCWD: the working folder)
// for reading and sets `info` to its status. Throws "Cannot open file" naming `path` when it
// cannot be opened or is not a regular file after following links.
int OpenRegularFile(int folder, const std::string& name, const std::string& path,
                    struct stat& info) {
  // O_NONBLOCK keeps a FIFO without a writer from blocking the open; it is refused just below.
  const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) ThrowCannotOpen(path, SystemErrorText(errno));
  FdCloser closer(fd);
  if (::fstat(fd, &info) != 0) ThrowCannotOpen(path, SystemErrorText(errno));
  if (S_ISDIR(info.st_mode)) ThrowCannotOpen(path, SystemErrorText(EISDIR));
  if (!S_ISREG(info.st_mode)) ThrowCannotOpen(path, "Not a regular file");
  return closer.Release();
}

// Reads what is there, up to `size` bytes; 0 at the end of the file.
std::size_t ReadSome(int fd, char* into, std::size_t size, const std::string& path) {
  for (;;) {
    const ssize_t got = ::read(fd, into, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) ThrowCannotOpen(path, SystemErrorText(errno));
  }
}

#ifdef __linux__
// How much of a copied span is read back and compared at a time.
constexpr std::size_t kCompareChunk = 256 * 1024;

// Reads `size` bytes at `offset` of `fd` into `into`; false when they cannot all be read.
bool ReadAt(int fd, off_t offset, char* into, std::size_t size) {
  while (size > 0) {
    const ssize_t got = ::pread(fd, into, size, offset);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    into += got;
    offset += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

void WriteAt(int fd, off_t offset, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), offset);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) ThrowStreamWriteError();
    offset += written;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// Makes sure `fd` holds `bytes` from `offset` on: reads them back a chunk at a time and writes
// again from memory each chunk that differs.
void EnsureHolds(int fd, off_t offset, std::string_view bytes) {
  const auto chunk = std::make_unique_for_overwrite<char[]>(std::min(kCompareChunk, bytes.size()));
  for (std::size_t done = 0; done < bytes.size(); done += kCompareChunk) {
    const std::string_view expected = bytes.substr(done, kCompareChunk);
    const off_t at = offset + static_cast<off_t>(done);
    if (!ReadAt(fd, at, chunk.get(), expected.size()) ||
        std::memcmp(chunk.get(), expected.data(), expected.size()) != 0) {
      WriteAt(fd, at, expected);
    }
  }
}
#endif

#ifdef __linux__
// How a file made without a name (O_TMPFILE) gets its name: through its descriptor (which kernels
// before 6.10 allow only to a privileged caller) or through /proc. The first such file learns
// which way works, or that none does, for the whole process.
enum class LinkWay { Unknown, Descriptor, Proc, None };
std::atomic<LinkWay> linkWay{LinkWay::Unknown};

bool LinkBy(LinkWay way, int fd, int folder, const std::string& name) {
  if (way == LinkWay::Descriptor) return ::linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0;
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return ::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// Kernels and file systems without files that have no name answer so.
bool NoUnnamedFiles(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

// How files without a name are named here, learned once by naming one in the folder open as
// `folder` for a moment; Unknown while that could not be tried.
LinkWay LinkWayIn(int folder) {
  const LinkWay known = linkWay.load();
  if (known != LinkWay::Unknown) return known;
  const int fd = ::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (NoUnnamedFiles(errno)) linkWay = LinkWay::None;
    return linkWay.load();
  }
  const std::string name = PartialFileName();
  LinkWay way = LinkWay::None;
  for (const LinkWay tried : {LinkWay::Descriptor, LinkWay::Proc}) {
    if (LinkBy(tried, fd, folder, name)) {
      way = tried;
      ::unlinkat(folder, name.c_str(), 0);
      break;
    }
  }
  ::close(fd);
  linkWay = way;
  return way;
}

// Opens a file without a name in the folder open as `folder`, with the permission bits `mode`:
// until it is linked it cannot be seen, and it vanishes when closed. Returns -1 when the file
// system makes none or none can be named; any other failure is the named file's to report.
int OpenUnnamed(int folder, unsigned mode) {
  const LinkWay way = LinkWayIn(folder);
  if (way == LinkWay::None || way == LinkWay::Unknown) return -1;
  const int fd = ::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
  if (fd < 0 && NoUnnamedFiles(errno)) linkWay = LinkWay::None;
  return fd;
}

// Outputs written ahead hold a descriptor each until their turn: only under a limit that leaves
// room for them beside the folders a run holds open.
bool RoomForUnnamedFiles() {
  static const bool roomy = [] {
    rlimit limit{};
    return ::getrlimit(RLIMIT_NOFILE, &limit) == 0 &&
           (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= 1024);
  }();
  return roomy;
}
#endif

// The descriptor of the open `folder` that `name` is to be found in; throws "Cannot open file"
// naming `path` when the folder itself could not be opened.
int FolderToReadIn(const Directory& folder, const std::string& path) {
  if (!folder.IsOpen()) ThrowCannotOpen(path, SystemErrorText(folder.OpenError()));
  return Descriptor(folder);
}

// Reads the whole regular file `name` in the folder open as `folder`, named `path` in messages,
// telling `opened` its size first when it is given.
FileBytes ReadWholeFileAt(int folder, const std::string& name, const std::string& path,
                          const std::function<void(std::uint64_t size)>* opened = nullptr) {
  struct stat info {};
  FdCloser closer(OpenRegularFile(folder, name, path, info));
  const int fd = closer.Get();
  if (opened) (*opened)(static_cast<std::uint64_t>(info.st_size));
  FileBytes bytes = ReadAllBytes(path, static_cast<std::size_t>(info.st_size),
                                 [&](char* into, std::size_t room) {
                                   return ReadSome(fd, into, room, path);
                                 });
  bytes.SetPermissions(info.st_mode & 0777);
#ifdef __linux__
  // The descriptor goes along with the bytes, for copy_file_range.
  bytes.KeepSource(closer.Release(), [](std::intptr_t kept) { ::close(static_cast<int>(kept)); });
#endif
  return bytes;
}

}  // namespace

FileBytes ReadWholeFile(const std::string& path) { return ReadWholeFileAt(AT_FDCWD, path, path); }

FileBytes ReadWholeFile(const Directory& folder, const std::string& name) {
  const std::string path = JoinPath(folder.Path(), name);
  return ReadWholeFileAt(FolderToReadIn(folder, path), name, path);
}

FileBytes ReadWholeFile(const Directory& folder, const std::string& name,
                        const std::function<void(std::uint64_t size)>& opened) {
  const std::string path = JoinPath(folder.Path(), name);
  return ReadWholeFileAt(FolderToReadIn(folder, path), name, path, &opened);
}

std::string ReadFileStart(const Directory& folder, const std::string& name, std::size_t most) {
  const std::string path = JoinPath(folder.Path(), name);
  struct stat info {};
  FdCloser closer(OpenRegularFile(FolderToReadIn(folder, path), name, path, info));
  const int fd = closer.Get();
  return ReadStart(most, static_cast<std::size_t>(info.st_size),
                   [&](char* into, std::size_t room) { return ReadSome(fd, into, room, path); });
}

std::unique_ptr<UnnamedFile> UnnamedFile::Create(const Directory& folder, std::string_view bytes,
                                                 unsigned permissions) {
#ifdef __linux__
  if (!folder.IsOpen() || !RoomForUnnamedFiles()) return nullptr;
  const unsigned bits = (permissions & 0777) | 0600;
  const int fd = OpenUnnamed(Descriptor(folder), bits);
  if (fd < 0) return nullptr;
  std::unique_ptr<UnnamedFile> file(new UnnamedFile(fd, bits));
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return nullptr;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return file;
#else
  (void)folder;
  (void)bytes;
  (void)permissions;
  return nullptr;
#endif
}

UnnamedFile::~UnnamedFile() {
  if (file_ >= 0) ::close(static_cast<int>(file_));
}

bool UnnamedFile::Place(const Directory& folder, const std::string& name) {
#ifdef __linux__
  const int fd = static_cast<int>(file_);
  struct stat info {};
  if (!folder.IsOpen() || ::fstat(fd, &info) != 0) return false;
  identity_ = IdentityOf(info);
  // The umask (or a default ACL of the folder) may have taken bits from the mode asked for.
  if ((info.st_mode & 07777) != permissions_ && ::fchmod(fd, permissions_) != 0) return false;
  if (!LinkBy(linkWay.load(), fd, Descriptor(folder), name)) return false;
  file_ = -1;
  if (::close(fd) != 0) {
    // Not every byte may have arrived: the name goes again, as it was free before.
    (void)::unlinkat(Descriptor(folder), name.c_str(), 0);
    return false;
  }
  return true;
#else
  (void)folder;
  (void)name;
  return false;
#endif
}

AtomicFileWriter::AtomicFileWriter(const std::string& path) : path_(path) {
  struct stat existing {};
  bool exists = false;
  const std::string target = FollowLinks(path, existing, exists);
  if (exists) CheckReplaceable(existing, path_);
  ownFolder_ = std::make_unique<Directory>(FolderOf(target));
  folder_ = ownFolder_.get();
  name_ = NameOf(target);
  // A replaced file keeps its permissions; a new one gets the usual 0666 less the umask.
  Open(exists ? existing.st_mode & 07777 : 0);
}

AtomicFileWriter::AtomicFileWriter(const Directory& folder, const std::string& name,
                                   unsigned permissions)
    : path_(JoinPath(folder.Path(), name)), folder_(&folder), name_(name), lookWhenTaken_(true) {
  // In an emptied Output the name is nearly always free: Commit looks at what stands there only
  // when the step that puts the file in place, which refuses to replace, finds it taken.
  Open((permissions & 0777) | 0600);
}

void AtomicFileWriter::Open(unsigned bits) {
  if (!folder_->IsOpen()) ThrowCannotCreate(path_, SystemErrorText(folder_->OpenError()));
#ifdef __linux__
  // A file without a name needs no temporary one, and no rename: linking it names it.
  if (lookWhenTaken_) file_ = OpenUnnamed(Descriptor(*folder_), bits);
#endif
  for (int attempt = 0; file_ < 0; ++attempt) {
    tempName_ = PartialFileName();
    // Read as well as written: what the system copies into it is read back and compared.
    file_ = ::openat(Descriptor(*folder_), tempName_.c_str(),
                     O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                     bits != 0 ? bits : 0666);
    if (file_ < 0 && (errno != EEXIST || attempt == 100)) {
      const int error = errno;
      tempName_.clear();
      ThrowCannotCreate(path_, SystemErrorText(error));
    }
  }
  // The umask (or a default ACL of the folder) may have taken bits from the mode asked for; only
  // then are they set again. The identity is the file's from now on, whatever is written.
  struct stat created {};
  const bool known = ::fstat(static_cast<int>(file_), &created) == 0;
  if (known) written_ = IdentityOf(created);
  if (bits != 0 && (!known || (created.st_mode & 07777) != bits)) {
    (void)::fchmod(static_cast<int>(file_), bits);
  }
}

AtomicFileWriter::~AtomicFileWriter() {
  if (file_ >= 0) ::close(static_cast<int>(file_));
  if (!tempName_.empty()) ::unlinkat(Descriptor(*folder_), tempName_.c_str(), 0);
}

void AtomicFileWriter::SyncToDisk() {
  while (::fsync(static_cast<int>(file_)) != 0) {
    if (errno != EINTR) ThrowStreamWriteError();
  }
}

void AtomicFileWriter::Commit() {
  Flush();
  const int folder = Descriptor(*folder_);
  bool looked = false;
#ifdef __linux__
  if (tempName_.empty()) {
    // A file without a name: the link that names it puts it in place, and refuses a taken name.
    const int fd = static_cast<int>(file_);
    if (LinkBy(linkWay.load(), fd, folder, name_)) {
      file_ = -1;
      if (::close(fd) != 0) {
        // Not every byte may have arrived: the name goes again, as it was free before.
        (void)::unlinkat(folder, name_.c_str(), 0);
        ThrowStreamWriteError();
      }
      return;
    }
    if (errno != EEXIST) ThrowCannotCreate(path_, SystemErrorText(errno));
    LookAtTakenName();
    looked = true;
    // What is there is replaced in one step by a rename, from a temporary name.
    tempName_ = PartialFileName();
    if (!LinkBy(linkWay.load(), fd, folder, tempName_)) {
      const int error = errno;
      tempName_.clear();
      ThrowCannotCreate(path_, SystemErrorText(error));
    }
  }
#endif
  const int fd = static_cast<int>(file_);
  file_ = -1;
  if (::close(fd) != 0) ThrowStreamWriteError();
  if (lookWhenTaken_ && !looked) {
#ifdef __linux__
    if (::renameat2(folder, tempName_.c_str(), folder, name_.c_str(), RENAME_NOREPLACE) == 0) {
      tempName_.clear();
      return;
    }
    // File systems without the refusing rename answer EINVAL: then the name is looked at first,
    // as it is when it is taken.
    if (errno != EEXIST && errno != EINVAL && errno != ENOSYS) {
      ThrowCannotCreate(path_, SystemErrorText(errno));
    }
#endif
    LookAtTakenName();
  }
  // Renaming within the folder's descriptor replaces whatever stands at the name, a link that
  // appeared meanwhile included, and never what a link points at.
  if (::renameat(folder, tempName_.c_str(), folder, name_.c_str()) != 0) {
    ThrowCannotCreate(path_, SystemErrorText(errno));
  }
  tempName_.clear();
}

// What stands at a taken name is refused or told to beforeReplacing_ before it is replaced.
void AtomicFileWriter::LookAtTakenName() {
  struct stat existing {};
  if (::fstatat(Descriptor(*folder_), name_.c_str(), &existing, AT_SYMLINK_NOFOLLOW) != 0) return;
  CheckReplaceable(existing, path_);
  replaced_ = IdentityOf(existing);
  if (beforeReplacing_) beforeReplacing_();
}

bool AtomicFileWriter::KeepWhatIsThere() {
  ::unlinkat(Descriptor(*folder_), tempName_.c_str(), 0);
  tempName_.clear();
  return false;
}

bool AtomicFileWriter::CommitNew() {
  Flush();
  SyncToDisk();
  const int fd = static_cast<int>(file_);
  file_ = -1;
  if (::close(fd) != 0) ThrowStreamWriteError();
  const int folder = Descriptor(*folder_);
#ifdef __linux__
  if (::renameat2(folder, tempName_.c_str(), folder, name_.c_str(), RENAME_NOREPLACE) == 0) {
    tempName_.clear();
    return true;
  }
  if (errno == EEXIST) return KeepWhatIsThere();
  // File systems without the refusing rename answer EINVAL; a hard link refuses as well.
  if (errno != EINVAL && errno != ENOSYS) ThrowCannotCreate(path_, SystemErrorText(errno));
#endif
  if (::linkat(folder, tempName_.c_str(), folder, name_.c_str(), 0) != 0) {
    if (errno == EEXIST) return KeepWhatIsThere();
    ThrowCannotCreate(path_, SystemErrorText(errno));
  }
  ::unlinkat(folder, tempName_.c_str(), 0);
  tempName_.clear();
  return true;
}

std::size_t AtomicFileWriter::CopyBySystem(std::intptr_t source, std::size_t offset,
                                           std::string_view bytes) {
#ifdef __linux__
  const int out = static_cast<int>(file_);
  const off_t start = ::lseek(out, 0, SEEK_CUR);
  if (start < 0) return 0;
  off_t from = static_cast<off_t>(offset);
  std::size_t copied = 0;
  while (copied < bytes.size()) {
    // The temporary file's own position moves on, so buffered writes continue after the copy.
    const ssize_t got = ::copy_file_range(static_cast<int>(source), &from, out, nullptr,
                                          bytes.size() - copied, 0);
    if (got < 0 && errno == EINTR) continue;
    // Not supported here, or failed, or the file grew shorter: the caller writes the rest.
    if (got <= 0) break;
    copied += static_cast<std::size_t>(got);
  }
  // Neither size nor times tell whether the source still holds the bytes read: a write through a
  // shared mapping changes neither. Comparing what arrived with memory does.
  EnsureHolds(out, start, bytes.substr(0, copied));
  return copied;
#else
  (void)source;
  (void)offset;
  (void)bytes;
  return 0;
#endif
}

void AtomicFileWriter::WriteFully(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(static_cast<int>(file_), bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) ThrowStreamWriteError();
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace korvane
