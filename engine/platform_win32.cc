#include <cstdint>
#include <string>
#include <utility>

#include <windows.h>

#include "engine/errors.h"
#include "engine/platform.h"

namespace korvane {

std::string ExecutablePath() {
  // The path is cut to the buffer's size, without an error on older systems, when it does not
  // fit; a length that fills the buffer means: try a larger one.
  std::string path(MAX_PATH, '\0');
  for (;;) {
    const DWORD length =
        ::GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) {
      throw FileError("Cannot find the program's own path. " + Win32ErrorText(::GetLastError()));
    }
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

std::uint64_t CurrentProcessId() { return ::GetCurrentProcessId(); }

std::string Win32ErrorText(unsigned long error) {
  char* text = nullptr;
  const DWORD length = ::FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  if (length == 0 || text == nullptr) return "System error " + std::to_string(error);
  std::string message(text, length);
  ::LocalFree(text);
  return TrimErrorText(std::move(message));
}

std::string Win32FinalPath(void* handle, const std::string& fallback) {
  std::string path(MAX_PATH, '\0');
  for (;;) {
    const DWORD length = ::GetFinalPathNameByHandleA(
        handle, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0) return fallback;
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(length);  // too small: `length` is the size needed, with the terminating zero
  }
}

// Large pages need a privilege that users rarely hold; the buffer fills page by page.
void AdviseLargeBuffer(char*, std::size_t) {}

}  // namespace korvane
