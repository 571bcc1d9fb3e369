// Probing files with Win32 calls, on byte-string paths in the ANSI code page.
#include <windows.h>

#include "engine/folder.h"
#include "engine/platform.h"

namespace korvane {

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
