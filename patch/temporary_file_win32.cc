#include "patch/temporary_file.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace korvane {

// The C runtime's tmpfile makes its file in the root of the current drive, where a user often may
// not write; this one goes to the user's folder for temporary files (GetTempPathW follows TMP,
// then TEMP, then the user's profile), and the system deletes it when its last handle closes.
std::FILE* OpenAnonymousTemporaryFile() {
  wchar_t folder[MAX_PATH + 1];
  const DWORD length = ::GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH) return nullptr;
  wchar_t name[MAX_PATH];
  if (::GetTempFileNameW(folder, L"kvd", 0, name) == 0) return nullptr;
  const HANDLE file = ::CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    ::DeleteFileW(name);
    return nullptr;
  }
  const int descriptor = ::_open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDWR | _O_BINARY);
  if (descriptor < 0) {
    ::CloseHandle(file);
    return nullptr;
  }
  std::FILE* stream = ::_fdopen(descriptor, "w+b");
  if (!stream) ::_close(descriptor);
  return stream;
}

}  // namespace korvane
