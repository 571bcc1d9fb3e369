// Open folders with Win32 calls. Windows has no calls relative to a folder handle in its public
// interface, so names below the folder go by path; the open handle, shared for reading and
// writing but not for deletion, keeps the folder itself from being renamed or removed meanwhile.
#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/directory.h"
#include "engine/folder.h"
#include "engine/platform.h"

namespace korvane {
namespace {

// No real tree is this deep; the bound only keeps a broken file system from looping forever.
constexpr int kMostFolderLevels = 4096;

HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// Opens a folder for its identity; backup semantics are what let CreateFile open a folder.
HANDLE OpenFolder(const std::string& path) {
  return ::CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

bool IdentityOf(HANDLE folder, FileIdentity& identity) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(folder, &info)) return false;
  identity.Device = info.dwVolumeSerialNumber;
  identity.Index = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  return true;
}

// The folder above `path` ("\\?\C:\a\" above "\\?\C:\a\b"), or "" at a drive's root.
std::string ParentOf(std::string path) {
  while (!path.empty() && path.back() == '\\') path.pop_back();
  const std::size_t last = path.rfind('\\');
  if (last == std::string::npos || path.ends_with(':')) return {};
  return path.substr(0, last + 1);
}

using FolderVisitor =
    std::function<bool(const std::string& relativePath, const FileIdentity& identity)>;

// A folder itself, not a link to one (or any other reparse point).
bool IsRealFolder(DWORD attributes) {
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
         (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

// Every entry of the folder at `path` but "." and "..", with its attributes. `error` is set to
// the Win32 error code of a listing that could not be had or broke off, else to 0.
std::vector<std::pair<std::string, DWORD>> EntriesOf(const std::string& path, DWORD& error) {
  std::vector<std::pair<std::string, DWORD>> entries;
  WIN32_FIND_DATAA entry{};
  const HANDLE search = ::FindFirstFileA(JoinPath(path, "*").c_str(), &entry);
  error = search == INVALID_HANDLE_VALUE ? ::GetLastError() : 0;
  if (search == INVALID_HANDLE_VALUE) return entries;
  do {
    const std::string_view name = entry.cFileName;
    if (name != "." && name != "..") entries.emplace_back(entry.cFileName, entry.dwFileAttributes);
  } while (::FindNextFileA(search, &entry));
  if (::GetLastError() != ERROR_NO_MORE_FILES) error = ::GetLastError();
  ::FindClose(search);
  return entries;
}

// Every entry of the folder at `path` but "." and "..", for those who take what can be listed.
std::vector<std::pair<std::string, DWORD>> EntriesOf(const std::string& path) {
  DWORD error = 0;
  return EntriesOf(path, error);
}

// Visits the folders below the folder at `path`, depth first; links and other reparse points are
// not followed. Each folder visited takes one from `budget`. `prefix` is the folder's relative
// path with a "/" after it, or empty. Returns false once the visit is to stop.
bool VisitBelow(const std::string& path, const std::string& prefix, const FolderVisitor& visit,
                int& budget) {
  for (const auto& [name, attributes] : EntriesOf(path)) {
    if (!IsRealFolder(attributes)) continue;
    const std::string child = JoinPath(path, name);
    const HANDLE opened = OpenFolder(child);
    if (opened == INVALID_HANDLE_VALUE) continue;
    FileIdentity identity;
    const bool known = IdentityOf(opened, identity);
    ::CloseHandle(opened);
    if (--budget < 0 || (known && !visit(prefix + name, identity))) return false;
    if (!VisitBelow(child, prefix + name + "/", visit, budget)) return false;
  }
  return true;
}

// Empties the folder at `path` and the folders below it as ClearTree says.
void ClearBelow(const std::string& path) {
  for (const auto& [name, attributes] : EntriesOf(path)) {
    const std::string child = JoinPath(path, name);
    if (IsRealFolder(attributes)) {
      ClearBelow(child);
      (void)::RemoveDirectoryA(child.c_str());  // fails, as it should, when not empty
    } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      (void)::RemoveDirectoryA(child.c_str());  // a link to a folder goes, never what it links to
    } else if ((attributes & FILE_ATTRIBUTE_READONLY) == 0) {
      (void)::DeleteFileA(child.c_str());
    }
  }
}

}  // namespace

Directory::Directory(std::string path) : path_(std::move(path)) {
  const HANDLE folder = OpenFolder(path_);
  if (folder == INVALID_HANDLE_VALUE) {
    openError_ = static_cast<int>(::GetLastError());
    return;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(folder, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    ::CloseHandle(folder);
    openError_ = ERROR_DIRECTORY;
    return;
  }
  handle_ = reinterpret_cast<std::intptr_t>(folder);
}

Directory::~Directory() {
  if (IsOpen()) ::CloseHandle(AsHandle(handle_));
}

std::vector<FileIdentity> Directory::Ancestry() const {
  std::vector<FileIdentity> line;
  if (!IsOpen()) return line;
  FileIdentity identity;
  if (!IdentityOf(AsHandle(handle_), identity)) return line;
  line.push_back(identity);
  std::string path = Win32FinalPath(reinterpret_cast<void*>(handle_), "");
  for (int level = 0; level < kMostFolderLevels; ++level) {
    path = ParentOf(path);
    if (path.empty()) break;
    const HANDLE parent = OpenFolder(path);
    if (parent == INVALID_HANDLE_VALUE) break;
    const bool known = IdentityOf(parent, identity);
    ::CloseHandle(parent);
    if (!known) break;
    line.push_back(identity);
  }
  return line;
}

void Directory::VisitFoldersBelow(const FolderVisitor& visit) const {
  if (!IsOpen()) return;
  int budget = kMostFoldersSearched;
  VisitBelow(path_, "", visit, budget);
}

// Windows folders have no POSIX permission bits: `permissions` is not used.
std::unique_ptr<Directory> Directory::Subfolder(const std::string& name, bool create,
                                                unsigned /*permissions*/) const {
  const std::string path = JoinPath(path_, name);
  if (!IsOpen()) return std::unique_ptr<Directory>(new Directory(path, -1, openError_));
  if (create && !::CreateDirectoryA(path.c_str(), nullptr) &&
      ::GetLastError() != ERROR_ALREADY_EXISTS) {
    return std::unique_ptr<Directory>(new Directory(path, -1, static_cast<int>(::GetLastError())));
  }
  // Opening the reparse point itself keeps a link from leading anywhere else.
  const HANDLE folder = ::CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                      nullptr);
  if (folder == INVALID_HANDLE_VALUE) {
    return std::unique_ptr<Directory>(new Directory(path, -1, static_cast<int>(::GetLastError())));
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(folder, &info) || !IsRealFolder(info.dwFileAttributes)) {
    ::CloseHandle(folder);
    return std::unique_ptr<Directory>(new Directory(path, -1, ERROR_DIRECTORY));
  }
  return std::unique_ptr<Directory>(
      new Directory(path, reinterpret_cast<std::intptr_t>(folder), 0));
}

void Directory::List(std::string_view mask, std::vector<std::string>& names) const {
  if (!IsOpen()) return;
  // The system's own wildcards also match short 8.3 names, so it is asked for every entry and
  // the mask is applied here to the real names.
  WIN32_FIND_DATAA entry{};
  const HANDLE search = ::FindFirstFileA(JoinPath(path_, "*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::string_view name = entry.cFileName;
    if (name == "." || name == "..") continue;
    if (MatchesMask(name, mask)) names.emplace_back(name);
  } while (::FindNextFileA(search, &entry));
  ::FindClose(search);
}

int Directory::ListEntries(std::vector<FolderEntry>& entries) const {
  if (!IsOpen()) return openError_;
  DWORD error = 0;
  const auto listed = EntriesOf(path_, error);
  if (error != 0) return static_cast<int>(error);
  for (const auto& [name, attributes] : listed) entries.push_back({name, IsRealFolder(attributes)});
  return 0;
}

unsigned Directory::Permissions() const { return 0; }

std::string Directory::ErrorText(int error) {
  return Win32ErrorText(static_cast<unsigned long>(error));
}

void Directory::ClearTree() const {
  if (IsOpen()) ClearBelow(path_);
}

void Directory::Clear(std::string_view mask) const {
  std::vector<std::string> names;
  List(mask, names);
  for (const std::string& name : names) {
    const std::string path = JoinPath(path_, name);
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) continue;
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) continue;
    (void)::DeleteFileA(path.c_str());
  }
}

}  // namespace korvane
