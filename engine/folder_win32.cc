// Listing, emptying and probing folders with Win32 calls, on byte-string paths in the ANSI code
// page.
#include <windows.h>

#include "engine/folder.h"
#include "engine/platform.h"

namespace korvane {
void ListFolder(const std::string& folder, std::string_view mask, LineList& names) {
  // The system's own wildcards also match short 8.3 names, so it is asked for every entry and
  // the mask is applied here to the real names.
  WIN32_FIND_DATAA entry{};
  const HANDLE search = ::FindFirstFileA(JoinPath(folder, "*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::string_view name = entry.cFileName;
    if (name == "." || name == "..") continue;
    if (MatchesMask(name, mask)) names.emplace_back(name);
  } while (::FindNextFileA(search, &entry));
  ::FindClose(search);
}

void ClearFolder(const std::string& folder, std::string_view mask) {
  LineList names;
  ListFolder(folder, mask, names);
  for (const std::string& name : names) {
    const std::string path = JoinPath(folder, name);
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) continue;
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) continue;
    (void)::DeleteFileA(path.c_str());
  }
}

bool CanOpenFile(const std::string& path) {
  constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  const HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool regular = ::GetFileType(file) == FILE_TYPE_DISK;
  ::CloseHandle(file);
  return regular;
}

}  // namespace korvane
