#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/errors.h"
#include "engine/platform.h"
#include "engine/system_path_win32.h"

namespace korvane {

std::string ExecutablePath() {
  // The path is cut to the buffer's size, without an error on older systems, when it does not
  // fit; a length that fills the buffer means: try a larger one.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) {
      throw FileError("Cannot find the program's own path. " + Win32ErrorText(::GetLastError()));
    }
    if (length < path.size()) {
      path.resize(length);
      return DisplayPath(Utf8FromWide(path));
    }
    path.resize(path.size() * 2);
  }
}

std::string FullPath(const std::string& path) {
  return path.empty() ? path : DisplayPath(Utf8FromWide(SystemPath(path)));
}

std::uint64_t CurrentProcessId() { return ::GetCurrentProcessId(); }

std::string Win32ErrorText(unsigned long error) {
  wchar_t* text = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  if (length == 0 || text == nullptr) return "System error " + std::to_string(error);
  std::string message = Utf8FromWide(std::wstring_view(text, length));
  ::LocalFree(text);
  return TrimErrorText(std::move(message));
}

namespace {

bool SameFile(HANDLE a, HANDLE b) {
  BY_HANDLE_FILE_INFORMATION first{};
  BY_HANDLE_FILE_INFORMATION second{};
  return ::GetFileInformationByHandle(a, &first) && ::GetFileInformationByHandle(b, &second) &&
         first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
         first.nFileIndexHigh == second.nFileIndexHigh &&
         first.nFileIndexLow == second.nFileIndexLow;
}

// The final path put together from the handle's name on its volume ("", links followed) and
// the drive under which that name opens the very same file. For systems whose
// GetFinalPathNameByHandle cannot tell a path past MAX_PATH (Wine). "" when no drive fits.
std::string FinalPathByDrive(HANDLE handle) {
  constexpr DWORD kBufferBytes = sizeof(FILE_NAME_INFO) + 0x10000 * sizeof(wchar_t);
  std::string buffer(kBufferBytes, '\0');
  if (!::GetFileInformationByHandleEx(handle, FileNameInfo, buffer.data(), kBufferBytes)) {
    return {};
  }
  const auto* info = reinterpret_cast<const FILE_NAME_INFO*>(buffer.data());
  const std::wstring name(info->FileName, info->FileNameLength / sizeof(wchar_t));
  if (!name.starts_with(L'\\')) return {};
  const DWORD drives = ::GetLogicalDrives();
  for (wchar_t letter = L'A'; letter <= L'Z'; ++letter) {
    if ((drives & (1u << (letter - L'A'))) == 0) continue;
    const std::wstring candidate = std::wstring(L"\\\\?\\") + letter + L':' + name;
    const HANDLE there = ::CreateFileW(candidate.c_str(), 0,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (there == INVALID_HANDLE_VALUE) continue;
    const bool same = SameFile(handle, there);
    ::CloseHandle(there);
    if (same) return Utf8FromWide(candidate);
  }
  return {};
}

}  // namespace

std::string Win32FinalPath(void* handle, const std::string& fallback) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                    FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0) {
      const DWORD error = ::GetLastError();
      std::string byDrive = FinalPathByDrive(handle);
      if (!byDrive.empty()) return byDrive;
      ::SetLastError(error);
      return fallback;
    }
    if (length < path.size()) {
      path.resize(length);
      return Utf8FromWide(path);
    }
    // Too small. Systems differ on whether `length` then counts the terminating zero, so the
    // buffer always grows past it: one character more than asked for at the least.
    path.resize(std::max<std::size_t>(length + 1, path.size() + 1));
  }
}

// Large pages need a privilege that users rarely hold; the buffer fills page by page.
void AdviseLargeBuffer(char*, std::size_t) {}

// Windows raises no signal on a failed write: the write just fails.
void IgnoreWriteSignals() {}

}  // namespace korvane
