// Probing files with Win32 calls, on paths in the form the wide calls take them as they are.
#include <windows.h>

#include <stdexcept>

#include "engine/folder.h"
#include "engine/platform.h"
#include "engine/system_path_win32.h"

namespace korvane {

bool CanOpenFile(const std::string& path) {
  constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  const HANDLE file = ::CreateFileW(SystemPath(path).c_str(), GENERIC_READ, kShareAll, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool regular = ::GetFileType(file) == FILE_TYPE_DISK;
  ::CloseHandle(file);
  return regular;
}

bool MakeFolder(const std::string& path) {
  if (::CreateDirectoryW(SystemPath(path).c_str(), nullptr)) return true;
  const DWORD error = ::GetLastError();
  if (error == ERROR_ALREADY_EXISTS) return false;
  throw std::runtime_error("Cannot create folder \"" + DisplayPath(path) + "\". " +
                           Win32ErrorText(error));
}

// Windows keeps pipes and devices out of folders, so an entry is a folder or a file; a reserved
// device name such as NUL is a file like any other, since the path names it exactly.
EntryKind KindOfEntry(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(SystemPath(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? EntryKind::Missing
                                                                          : EntryKind::Unknown;
  }
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EntryKind::Folder : EntryKind::File;
}

// By path, through the open folders of a FolderChain, as ReadWholeFile opens such a file.
EntryKind KindOfEntry(const Directory& folder, const std::string& name) {
  if (!folder.IsOpen()) return EntryKind::Unknown;
  return KindOfEntry(JoinPath(folder.Path(), name));
}

}  // namespace korvane
