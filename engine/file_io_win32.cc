// Reading and atomically replacing files with Win32 calls. Paths are byte strings in the ANSI
// code page, so the "A" functions take them as they are.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/file_io.h"
#include "engine/file_io_internal.h"
#include "engine/folder.h"
#include "engine/handle_info_win32.h"
#include "engine/platform.h"
#include "engine/system_path_win32.h"

namespace korvane {
namespace {

using namespace file_io_internal;

// ReadFile and WriteFile move at most a DWORD's worth at a time.
constexpr std::size_t kLargestTransfer = 1 << 30;

// Others may go on reading, writing, renaming or deleting a file while it is open here.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Closes a handle when the scope ends, whatever way it ends.
class HandleCloser {
 public:
  explicit HandleCloser(HANDLE handle) : handle_(handle) {}
  ~HandleCloser() {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }
  HandleCloser(const HandleCloser&) = delete;
  HandleCloser& operator=(const HandleCloser&) = delete;
  // Hands the handle over to the caller, who closes it.
  HANDLE Release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }

 private:
  HANDLE handle_;
};

std::string LastErrorText() { return Win32ErrorText(::GetLastError()); }

// What is at a path that is about to be replaced, links followed.
struct ReplacedFile {
  bool exists = false;
  DWORD attributes = 0;
  bool onDisk = true;     // false for a device such as NUL or CON
  std::string finalPath;  // where the content goes when the path is a link, else empty
  std::optional<FileIdentity> identity;  // what the path leads to, when it could be opened
};

// The identity of an open file by its index alone. The files a run compares by identity, those it
// writes and those it finds at their names, all lie in Output's tree, which no link or mount point
// leads out of (Directory::Subfolder refuses them), and so on one volume: its serial number tells
// nothing there, and asking for it costs a round trip to the mount manager under Wine.
std::optional<FileIdentity> IdentityOf(HANDLE file) {
  const std::optional<std::uint64_t> index = FileIndexOf(file);
  if (!index) return std::nullopt;
  return FileIdentity{0, *index};
}

ReplacedFile Inspect(const std::string& path) {
  ReplacedFile found;
  const DWORD ownAttributes = ::GetFileAttributesW(SystemPath(path).c_str());
  if (ownAttributes == INVALID_FILE_ATTRIBUTES) return found;
  const bool isLink = (ownAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  // No access asked for, so this opens also what is locked against reading; backup semantics
  // let it open a folder too.
  const HANDLE file = ::CreateFileW(SystemPath(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    // A dangling link is replaced itself, as if nothing were there.
    if (isLink) return found;
    found.exists = true;
    found.attributes = ownAttributes;
    return found;
  }
  HandleCloser closer(file);
  found.exists = true;
  found.attributes = ownAttributes;
  FILE_ATTRIBUTE_TAG_INFO info{};
  if (::GetFileInformationByHandleEx(file, FileAttributeTagInfo, &info, sizeof info)) {
    found.attributes = info.FileAttributes;
    found.identity = IdentityOf(file);
  }
  found.onDisk = ::GetFileType(file) == FILE_TYPE_DISK;
  if (isLink) found.finalPath = Win32FinalPath(file, path);
  return found;
}

HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// Gives the open `file` the name at `path`, replacing a file there when `replace` is set; a link
// there is replaced itself, never what it points at. Through the handle the system need not look
// the file up by its name again.
bool RenameOpenFile(HANDLE file, const std::string& path, bool replace) {
  const std::wstring target = SystemPath(path);
  std::string buffer(sizeof(FILE_RENAME_INFO) + target.size() * sizeof(wchar_t), '\0');
  auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  info->ReplaceIfExists = replace;
  info->RootDirectory = nullptr;
  info->FileNameLength = static_cast<DWORD>(target.size() * sizeof(wchar_t));
  target.copy(info->FileName, target.size());
  return ::SetFileInformationByHandle(file, FileRenameInfo, info,
                                      static_cast<DWORD>(buffer.size())) != 0;
}

// Refuses to replace what Windows itself would refuse to create a file over (a folder or a
// read-only file, for which it answers "Access is denied"), and devices.
void CheckReplaceable(const ReplacedFile& existing, const std::string& path) {
  const std::string denied = Win32ErrorText(ERROR_ACCESS_DENIED);
  if ((existing.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) ThrowCannotCreate(path, denied);
  if (!existing.onDisk) ThrowCannotCreate(path, "Not a regular file");
  if ((existing.attributes & FILE_ATTRIBUTE_READONLY) != 0) ThrowCannotCreate(path, denied);
}

// Reads what is there, up to `size` bytes; 0 at the end of the file.
std::size_t ReadSome(HANDLE file, char* into, std::size_t size, const std::string& path) {
  DWORD got = 0;
  const DWORD chunk = static_cast<DWORD>(std::min(size, kLargestTransfer));
  if (!::ReadFile(file, into, chunk, &got, nullptr)) {
    ThrowCannotOpen(path, LastErrorText());
  }
  return got;
}

}  // namespace

// Opens the regular file at `path` for reading and tells its size. A folder cannot be opened this
// way at all: Windows answers "Access is denied".
HANDLE OpenRegularFile(const std::string& path, std::size_t& size) {
  const HANDLE file = ::CreateFileW(SystemPath(path).c_str(), GENERIC_READ, kShareAll, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) ThrowCannotOpen(path, LastErrorText());
  HandleCloser closer(file);
  if (::GetFileType(file) != FILE_TYPE_DISK) ThrowCannotOpen(path, "Not a regular file");
  LARGE_INTEGER bytes{};
  if (!::GetFileSizeEx(file, &bytes)) ThrowCannotOpen(path, LastErrorText());
  size = static_cast<std::size_t>(bytes.QuadPart);
  return closer.Release();
}

FileBytes ReadWholeFile(const std::string& path) {
  std::size_t size = 0;
  const HANDLE file = OpenRegularFile(path, size);
  HandleCloser closer(file);
  return ReadAllBytes(
      path, size, [&](char* into, std::size_t room) { return ReadSome(file, into, room, path); });
}

// Windows has no public call that opens a file relative to a folder handle, so a file in an open
// folder is opened by its full path. That path leads through the very folders opened: a folder's
// handle, held without FILE_SHARE_DELETE, keeps it from being renamed or removed, a FolderChain
// holds every folder above the file open so, and Directory::Subfolder opened each of them as a
// real folder, never through a link or junction.
FileBytes ReadWholeFile(const Directory& folder, const std::string& name) {
  const std::string path = JoinPath(folder.Path(), name);
  if (!folder.IsOpen()) ThrowCannotOpen(path, Win32ErrorText(folder.OpenError()));
  return ReadWholeFile(path);
}

// Files are opened by path here, and the size told by the same path first: 0 when the name holds
// no file (missing, a folder, ...), which the read then reports.
FileBytes ReadWholeFile(const Directory& folder, const std::string& name,
                        const std::function<void(std::uint64_t size)>& opened) {
  WIN32_FILE_ATTRIBUTE_DATA info{};
  const bool sized = folder.IsOpen() &&
                     ::GetFileAttributesExW(SystemPath(JoinPath(folder.Path(), name)).c_str(),
                                            GetFileExInfoStandard, &info) &&
                     (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  opened(sized ? (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow : 0);
  return ReadWholeFile(folder, name);
}

// Windows has no files without a name: every output is written in its turn.
std::unique_ptr<UnnamedFile> UnnamedFile::Create(const Directory&, std::string_view, unsigned) {
  return nullptr;
}
UnnamedFile::~UnnamedFile() = default;
bool UnnamedFile::Place(const Directory&, const std::string&) { return false; }

std::string ReadFileStart(const Directory& folder, const std::string& name, std::size_t most) {
  const std::string path = JoinPath(folder.Path(), name);
  if (!folder.IsOpen()) ThrowCannotOpen(path, Win32ErrorText(folder.OpenError()));
  std::size_t size = 0;
  const HANDLE file = OpenRegularFile(path, size);
  HandleCloser closer(file);
  return ReadStart(most, size,
                   [&](char* into, std::size_t room) { return ReadSome(file, into, room, path); });
}

AtomicFileWriter::AtomicFileWriter(const std::string& path) : path_(path) {
  const ReplacedFile existing = Inspect(path);
  if (existing.exists) CheckReplaceable(existing, path_);
  const std::string target = existing.finalPath.empty() ? path : existing.finalPath;
  ownFolder_ = std::make_unique<Directory>(FolderOf(target));
  folder_ = ownFolder_.get();
  name_ = NameOf(target);
  // A replaced file keeps its hidden, system and archive marks: the temporary file is made with
  // them and the rename carries them over.
  Open(existing.attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                              FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED));
}

AtomicFileWriter::AtomicFileWriter(const Directory& folder, const std::string& name,
                                   unsigned /*permissions*/)
    : path_(JoinPath(folder.Path(), name)), folder_(&folder), name_(name), lookWhenTaken_(true) {
  // In an emptied Output the name is nearly always free: Commit looks at what stands there only
  // when the rename, asked not to replace, finds it taken. Under Wine a name looked up and not
  // found costs a listing of the whole folder. Windows has no permission bits to carry over, and
  // a new file is never read-only.
  Open(0);
}

void AtomicFileWriter::Open(unsigned bits) {
  if (!folder_->IsOpen()) ThrowCannotCreate(path_, Win32ErrorText(folder_->OpenError()));
  for (int attempt = 0; file_ == -1; ++attempt) {
    tempName_ = PartialFileName();
    // Delete access lets Commit rename the file through this handle.
    const HANDLE file = ::CreateFileW(SystemPath(JoinPath(folder_->Path(), tempName_)).c_str(),
                                      GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                      bits != 0 ? bits : FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      file_ = reinterpret_cast<std::intptr_t>(file);
      continue;
    }
    if (const DWORD error = ::GetLastError(); error != ERROR_FILE_EXISTS || attempt == 100) {
      tempName_.clear();
      ThrowCannotCreate(path_, Win32ErrorText(error));
    }
  }
}

AtomicFileWriter::~AtomicFileWriter() {
  if (file_ != -1) ::CloseHandle(AsHandle(file_));
  if (!tempName_.empty()) ::DeleteFileW(SystemPath(JoinPath(folder_->Path(), tempName_)).c_str());
}

void AtomicFileWriter::SyncToDisk() {
  if (!::FlushFileBuffers(AsHandle(file_))) ThrowStreamWriteError();
}

void AtomicFileWriter::Commit() {
  Flush();
  const HANDLE file = AsHandle(std::exchange(file_, -1));
  HandleCloser closer(file);
  if (const std::optional<FileIdentity> identity = IdentityOf(file)) written_ = *identity;
  // Renamed while still open, through the handle: a plain rename does not replace an existing
  // file on Windows; this does, in one step. Closing afterwards cannot fail for the bytes, which
  // WriteFile took.
  const std::string target = JoinPath(folder_->Path(), name_);
  bool renamed = RenameOpenFile(file, target, !lookWhenTaken_);
  if (!renamed && lookWhenTaken_) {
    const DWORD error = ::GetLastError();
    if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) {
      ThrowCannotCreate(path_, Win32ErrorText(error));
    }
    LookAtTakenName();
    renamed = RenameOpenFile(file, target, true);
  }
  if (!renamed) ThrowCannotCreate(path_, LastErrorText());
  tempName_.clear();
}

// What stands at a taken name is refused (a link, never followed; what CheckReplaceable refuses)
// or told to beforeReplacing_ before it is replaced.
void AtomicFileWriter::LookAtTakenName() {
  const DWORD attributes = ::GetFileAttributesW(SystemPath(path_).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    ThrowCannotCreate(path_, "Not a regular file");
  }
  const ReplacedFile existing = Inspect(path_);
  CheckReplaceable(existing, path_);
  replaced_ = existing.identity;
  if (beforeReplacing_) beforeReplacing_();
}

bool AtomicFileWriter::KeepWhatIsThere() {
  ::DeleteFileW(SystemPath(JoinPath(folder_->Path(), tempName_)).c_str());
  tempName_.clear();
  return false;
}

bool AtomicFileWriter::CommitNew() {
  Flush();
  SyncToDisk();
  const HANDLE file = AsHandle(file_);
  file_ = -1;
  if (!::CloseHandle(file)) ThrowStreamWriteError();
  // Without MOVEFILE_REPLACE_EXISTING the move fails on a name that is taken, in the same step.
  if (!::MoveFileExW(SystemPath(JoinPath(folder_->Path(), tempName_)).c_str(),
                     SystemPath(JoinPath(folder_->Path(), name_)).c_str(),
                     MOVEFILE_WRITE_THROUGH)) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return KeepWhatIsThere();
    ThrowCannotCreate(path_, Win32ErrorText(error));
  }
  tempName_.clear();
  return true;
}

// Files are read without keeping them open, so there is never a source to copy from.
std::size_t AtomicFileWriter::CopyBySystem(std::intptr_t, std::size_t, std::string_view) {
  return 0;
}

void AtomicFileWriter::WriteFully(std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min(bytes.size(), kLargestTransfer));
    if (!::WriteFile(AsHandle(file_), bytes.data(), chunk, &written, nullptr) || written == 0) {
      ThrowStreamWriteError();
    }
    bytes.remove_prefix(written);
  }
}

}  // namespace korvane
