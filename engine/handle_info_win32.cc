/*
 * Asks the native interface about a handle that stays the caller's to close, and turns a failed
 * query into an empty result instead of an error code.
 */
#include "engine/handle_info_win32.h"

#include <windows.h>
#include <winternl.h>

#include <string>

#include "engine/system_path_win32.h"

namespace korvane {

std::optional<std::uint64_t> FileIndexOf(void* handle) {
  IO_STATUS_BLOCK status{};
  FILE_INTERNAL_INFORMATION info{};
  if (!NT_SUCCESS(
          ::NtQueryInformationFile(handle, &status, &info, sizeof info, FileInternalInformation))) {
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(info.IndexNumber.QuadPart);
}

std::string ObjectNameOf(void* handle) {
  // Most names fit the first buffer; a longer one is asked for again with the size the system
  // then tells.
  std::string buffer(sizeof(OBJECT_NAME_INFORMATION) + 512 * sizeof(wchar_t), '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    ULONG needed = 0;
    const NTSTATUS result = ::NtQueryObject(handle, ObjectNameInformation, buffer.data(),
                                            static_cast<ULONG>(buffer.size()), &needed);
    if (NT_SUCCESS(result)) {
      const auto* info = reinterpret_cast<const OBJECT_NAME_INFORMATION*>(buffer.data());
      // Length counts bytes, not characters: 48 bytes make a view of 24. The characters lie in
      // `buffer`, so they are converted before it goes.
      return Utf8FromWide(
          std::wstring_view(info->Name.Buffer, info->Name.Length / sizeof(wchar_t)));
    }
    // A failure that asks for no more room, `needed` still 0 included, has another cause than
    // size, so a second attempt would gain nothing.
    if (needed <= buffer.size()) break;
    buffer.resize(needed);
  }
  return {};
}

}  // namespace korvane
