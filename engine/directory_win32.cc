// Open folders with Win32 calls. Windows has no calls relative to a folder handle in its public
// interface, so names below the folder go by path; the open handle, shared for reading and
// writing but not for deletion, keeps the folder itself from being renamed or removed meanwhile.
#include <windows.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/directory.h"
#include "engine/folder.h"
#include "engine/handle_info_win32.h"
#include "engine/platform.h"
#include "engine/system_path_win32.h"

namespace korvane {
namespace {

HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// Opens a folder for its identity; backup semantics are what let CreateFile open a folder.
HANDLE OpenFolder(const std::string& path) {
  return ::CreateFileW(SystemPath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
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

// Every entry of the folder at `path` but "." and "..", with its attributes, last first: taken
// from the back, they come in the file system's order. Returns 0, or the Win32 error that kept the
// folder from being listed.
DWORD ListEntriesLastFirst(const std::string& path,
                           std::vector<std::pair<std::string, DWORD>>& entries) {
  WIN32_FIND_DATAW entry{};
  const HANDLE search = ::FindFirstFileExW(SystemPath(JoinPath(path, "*")).c_str(), FindExInfoBasic,
                                           &entry, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return ::GetLastError();
  do {
    std::string name = Utf8FromWide(entry.cFileName);
    if (name != "." && name != "..") entries.emplace_back(std::move(name), entry.dwFileAttributes);
  } while (::FindNextFileW(search, &entry));
  const DWORD error = ::GetLastError();
  ::FindClose(search);
  if (error != ERROR_NO_MORE_FILES) return error;
  std::reverse(entries.begin(), entries.end());
  return 0;
}

[[noreturn]] void ThrowWalkError(const char* what, const std::string& path, DWORD error) {
  throw FolderWalkError(std::string(what) + " \"" + WithoutTrailingSeparators(path) +
                        "\": " + Win32ErrorText(error));
}

// Visits the folders below the folder at `top`, depth first, without recursion: one list of the
// subfolders still to visit for each level on the way down, and one path, that of the folder
// whose subfolders are visited now. Links and other reparse points, mounted volumes among them,
// are never entered, so the walk cannot come back to a folder on its way.
void VisitBelow(const std::string& top, const FolderVisitor& visit) {
  std::string path = WithoutTrailingSeparators(top);
  std::string relative;
  std::vector<std::vector<std::pair<std::string, DWORD>>> pending(1);
  if (const DWORD error = ListEntriesLastFirst(path, pending.back())) {
    ThrowWalkError("cannot list", path, error);
  }
  while (!pending.empty()) {
    auto& entries = pending.back();
    if (entries.empty()) {
      pending.pop_back();
      if (pending.empty()) break;
      path.resize(path.rfind('\\'));
      const std::size_t cut = relative.rfind('/');
      relative.resize(cut == std::string::npos ? 0 : cut);
      continue;
    }
    const auto [name, attributes] = std::move(entries.back());
    entries.pop_back();
    if (!IsRealFolder(attributes)) continue;
    const std::string child = path + "\\" + name;
    const HANDLE opened = OpenFolder(child);
    if (opened == INVALID_HANDLE_VALUE) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_FILE_NOT_FOUND) continue;  // gone meanwhile
      ThrowWalkError("cannot open", child, error);
    }
    FileIdentity identity;
    const bool known = IdentityOf(opened, identity);
    const DWORD error = ::GetLastError();
    ::CloseHandle(opened);
    if (!known) ThrowWalkError("cannot look at", child, error);
    const std::string childRelative = relative.empty() ? name : relative + "/" + name;
    if (!visit(childRelative, identity)) return;
    pending.emplace_back();
    if (const DWORD listError = ListEntriesLastFirst(child, pending.back())) {
      if (listError != ERROR_FILE_NOT_FOUND) ThrowWalkError("cannot list", child, listError);
    }
    path = child;
    relative = childRelative;
  }
}

// The object name (ObjectNameOf) of the folder at `path`, or "" when the system cannot tell.
std::string ObjectNameOfFolder(const std::string& path) {
  const HANDLE folder = OpenFolder(path);
  if (folder == INVALID_HANDLE_VALUE) return {};
  std::string name = ObjectNameOf(folder);
  ::CloseHandle(folder);
  return name;
}

// Whether the open entry whose object name is `entry` is known to lie outside the folder whose
// object name is `folder`. Windows shows a link as a reparse point, and opening one with
// FILE_FLAG_OPEN_REPARSE_POINT opens the link; where a system shows a link as what it leads to
// (Wine with a Unix link), the handle leads elsewhere, and only its name tells. Where the system
// cannot tell a name, the attributes, already looked at, decide. The entry's own name is not
// compared: a system may spell it otherwise (Wine cuts a trailing dot), and what lies in the very
// folder being emptied is to go anyway.
bool LeadsOutOf(const std::string& entry, const std::string& folder) {
  const std::size_t last = entry.rfind('\\');
  if (folder.empty() || last == std::string::npos) return false;
  return WithoutTrailingSeparators(entry.substr(0, last + 1)) != WithoutTrailingSeparators(folder);
}

// True when the last call failed for another reason than the entry being gone meanwhile.
bool FailedOnAnEntryThere() {
  const DWORD error = ::GetLastError();
  return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}

// Deletes the entry `name` of the folder at `folder` (object name `folderName`) when it is a file
// or a link (to a file or a folder), through a handle on the entry itself: what a link points at
// is never deleted, and the entry deleted is the one looked at. A folder is left to the caller.
// Returns true when a file or link stayed: a read-only file, one the system would not delete, or
// one that is not what its name leads to; an entry gone meanwhile did not stay.
bool DeleteFileOrLink(const std::string& folder, const std::string& folderName,
                      const std::string& name) {
  const HANDLE entry =
      ::CreateFileW(SystemPath(JoinPath(folder, name)).c_str(), DELETE | FILE_READ_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (entry == INVALID_HANDLE_VALUE) return FailedOnAnEntryThere();
  FILE_ATTRIBUTE_TAG_INFO info{};
  const DWORD attributes =
      ::GetFileInformationByHandleEx(entry, FileAttributeTagInfo, &info, sizeof info)
          ? info.FileAttributes
          : 0;
  const bool link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  const bool folderItself =
      attributes != 0 && !link && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  const bool readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  bool deleted = false;
  if (attributes != 0 && (link || (!folderItself && !readOnly)) &&
      !LeadsOutOf(ObjectNameOf(entry), folderName)) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    deleted = ::SetFileInformationByHandle(entry, FileDispositionInfo, &disposition,
                                           sizeof disposition) != 0;
  }
  ::CloseHandle(entry);
  return !deleted && !folderItself;
}

// `name` below the folder at `folder`, a path relative to the top with "/" between folders.
std::string Below(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "/" + name;
}

// Empties the folder at `top` and the folders below it as ClearTree says, without recursion, and
// returns what stayed; a folder that is not what its name leads to (a link the system shows as a
// folder) is not entered, and stays.
std::vector<std::string> ClearBelow(const std::string& top) {
  std::vector<std::string> stayed;
  std::string path = WithoutTrailingSeparators(top);
  std::string relative;  // of `path` below the top, with "/" between folders
  std::vector<std::vector<std::pair<std::string, DWORD>>> pending(1);
  std::vector<std::string> names{ObjectNameOfFolder(path)};  // of each folder on the way down
  // For each folder entered, how many entries had stayed when it was: a folder that stays with
  // none named below it is named itself.
  std::vector<std::size_t> stayedBefore;
  (void)ListEntriesLastFirst(path, pending.back());
  while (!pending.empty()) {
    auto& entries = pending.back();
    if (entries.empty()) {
      pending.pop_back();
      names.pop_back();
      if (pending.empty()) break;
      const std::string emptied = path;
      path.resize(path.rfind('\\'));
      const bool namedBelow = stayed.size() > stayedBefore.back();
      stayedBefore.pop_back();
      // Fails, as it should, when not empty: a folder that holds what stayed stays too.
      if (!::RemoveDirectoryW(SystemPath(emptied).c_str()) && FailedOnAnEntryThere() &&
          !namedBelow) {
        stayed.push_back(relative + "/");
      }
      const std::size_t cut = relative.rfind('/');
      relative.resize(cut == std::string::npos ? 0 : cut);
      continue;
    }
    const auto [name, attributes] = std::move(entries.back());
    entries.pop_back();
    const std::string child = path + "\\" + name;
    const std::string childRelative = Below(relative, name);
    if (!IsRealFolder(attributes)) {
      // A link to a folder goes too, never what it links to.
      if (DeleteFileOrLink(path, names.back(), name)) stayed.push_back(childRelative);
      continue;
    }
    std::string childName = ObjectNameOfFolder(child);
    if (LeadsOutOf(childName, names.back())) {
      stayed.push_back(childRelative);
      continue;
    }
    pending.emplace_back();
    names.push_back(std::move(childName));
    stayedBefore.push_back(stayed.size());
    (void)ListEntriesLastFirst(child, pending.back());
    path = child;
    relative = childRelative;
  }
  return stayed;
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

bool Directory::IsMissing() const {
  return openError_ == ERROR_FILE_NOT_FOUND || openError_ == ERROR_PATH_NOT_FOUND ||
         openError_ == ERROR_DIRECTORY;
}

std::vector<FileIdentity> Directory::Ancestry() const {
  std::vector<FileIdentity> line;
  if (IsMissing()) return line;
  const std::string named = "\"" + WithoutTrailingSeparators(path_) + "\"";
  if (!IsOpen()) {
    throw FolderWalkError("cannot open " + named + ": " +
                          Win32ErrorText(static_cast<DWORD>(openError_)));
  }
  FileIdentity identity;
  if (!IdentityOf(AsHandle(handle_), identity)) {
    throw FolderWalkError("cannot look at " + named + ": " + Win32ErrorText(::GetLastError()));
  }
  line.push_back(identity);
  std::set<std::pair<std::uint64_t, std::uint64_t>> passed{{identity.Device, identity.Index}};
  // The walk up goes by the folder's final path, one name off at a time, to the drive's root.
  const std::string finalPath = Win32FinalPath(reinterpret_cast<void*>(handle_), "");
  if (finalPath.empty()) {
    throw FolderWalkError("cannot tell where " + named +
                          " lies: " + Win32ErrorText(::GetLastError()));
  }
  for (std::string path = ParentOf(finalPath); !path.empty(); path = ParentOf(path)) {
    const HANDLE parent = OpenFolder(path);
    const bool known = parent != INVALID_HANDLE_VALUE && IdentityOf(parent, identity);
    const DWORD error = ::GetLastError();
    if (parent != INVALID_HANDLE_VALUE) ::CloseHandle(parent);
    if (!known) {
      throw FolderWalkError("cannot open \"" + WithoutTrailingSeparators(path) + "\" above " +
                            named + ": " + Win32ErrorText(error));
    }
    if (!passed.insert({identity.Device, identity.Index}).second) {
      throw FolderWalkError("the way up from " + named + " comes back to a folder passed, at \"" +
                            WithoutTrailingSeparators(path) + "\"");
    }
    line.push_back(identity);
  }
  return line;
}

void Directory::VisitFoldersBelow(const FolderVisitor& visit) const {
  if (IsOpen()) VisitBelow(path_, visit);
}

// Windows folders have no POSIX permission bits: `permissions` is not used.
std::unique_ptr<Directory> Directory::Subfolder(const std::string& name, bool create,
                                                unsigned /*permissions*/) const {
  const std::string path = JoinPath(path_, name);
  if (!IsOpen()) return std::unique_ptr<Directory>(new Directory(path, -1, openError_));
  if (create && !::CreateDirectoryW(SystemPath(path).c_str(), nullptr) &&
      ::GetLastError() != ERROR_ALREADY_EXISTS) {
    return std::unique_ptr<Directory>(new Directory(path, -1, static_cast<int>(::GetLastError())));
  }
  // Opening the reparse point itself keeps a link from leading anywhere else.
  const HANDLE folder = ::CreateFileW(
      SystemPath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (folder == INVALID_HANDLE_VALUE) {
    return std::unique_ptr<Directory>(new Directory(path, -1, static_cast<int>(::GetLastError())));
  }
  // A link that the system shows as a folder leads out of this one: refused as a link is.
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(folder, &info) || !IsRealFolder(info.dwFileAttributes) ||
      LeadsOutOf(ObjectNameOf(folder), ObjectNameOf(AsHandle(handle_)))) {
    ::CloseHandle(folder);
    return std::unique_ptr<Directory>(new Directory(path, -1, ERROR_DIRECTORY));
  }
  return std::unique_ptr<Directory>(
      new Directory(path, reinterpret_cast<std::intptr_t>(folder), 0));
}

void Directory::List(std::vector<std::string>& names) const {
  if (!IsOpen()) return;
  WIN32_FIND_DATAW entry{};
  const HANDLE search =
      ::FindFirstFileExW(SystemPath(JoinPath(path_, "*")).c_str(), FindExInfoBasic, &entry,
                         FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = Utf8FromWide(entry.cFileName);
    if (name == "." || name == "..") continue;
    names.emplace_back(name);
  } while (::FindNextFileW(search, &entry));
  ::FindClose(search);
}

int Directory::ListEntries(std::vector<FolderEntry>& entries) const {
  if (!IsOpen()) return openError_;
  std::vector<std::pair<std::string, DWORD>> listed;  // last first
  if (const DWORD error = ListEntriesLastFirst(path_, listed)) return static_cast<int>(error);
  for (auto entry = listed.rbegin(); entry != listed.rend(); ++entry) {
    entries.push_back({entry->first, IsRealFolder(entry->second)});
  }
  return 0;
}

unsigned Directory::Permissions() const { return 0; }

std::string Directory::ErrorText(int error) {
  return Win32ErrorText(static_cast<unsigned long>(error));
}

std::vector<std::string> Directory::ClearTree() const {
  return IsOpen() ? ClearBelow(path_) : std::vector<std::string>();
}

std::vector<std::string> Directory::Clear() const {
  std::vector<std::string> names;
  List(names);
  const std::string folderName = ObjectNameOf(AsHandle(handle_));
  std::vector<std::string> stayed;
  for (const std::string& name : names) {
    if (DeleteFileOrLink(path_, folderName, name)) stayed.push_back(name);
  }
  return stayed;
}

}  // namespace korvane
