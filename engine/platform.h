// The thin layer between the engine and the operating system: the path separator, the running
// executable's path and process, the system's description of an error, large pages, and the
// signals a failed write would raise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace korvane {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// The full path of the running executable. Throws FileError when the system cannot tell it.
std::string ExecutablePath();

// `path` made absolute against the current folder, as the system resolves it, so that joining
// names to it can never change what it means: on Windows "Y:" is the current folder of drive Y,
// not its root, and "." or ".." are settled. Elsewhere `path` as it is: a relative path keeps
// meaning the same folder for the whole run.
std::string FullPath(const std::string& path);

// The id of the running process.
std::uint64_t CurrentProcessId();

// The system's description of errno value `error`, with trailing blanks, control characters and
// full stops removed, ready to stand as the second %s of a file error message.
std::string SystemErrorText(int error);

#ifdef _WIN32
// The same for a Win32 error code, as GetLastError returns it after a failed Win32 call.
std::string Win32ErrorText(unsigned long error);

// The path of the file or folder that the open `handle` (a HANDLE) is, links followed, in the
// "\\?\C:\..." form; `fallback` when the system cannot tell.
std::string Win32FinalPath(void* handle, const std::string& fallback);
#endif

// Tells the system that the `size` bytes at `data`, about to be filled once and read through, may
// be backed by large pages: filling a large buffer page by page costs one fault per 4 KiB.
void AdviseLargeBuffer(char* data, std::size_t size);

// A file-size limit then fails a write with an error instead of killing the process, and a closed
// pipe on standard output does not stop a run half-way. Windows has neither signal: a write there
// just fails, and this does nothing.
void IgnoreWriteSignals();

// `text` without trailing blanks, control characters and full stops.
std::string TrimErrorText(std::string text);

}  // namespace korvane
