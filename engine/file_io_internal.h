// What file_io.cc shares with the system-specific halves file_io_posix.cc and file_io_win32.cc:
// the error messages, the write buffer's size and where the temporary file goes.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "engine/file_io.h"

namespace korvane::file_io_internal {

inline constexpr std::size_t kWriteBufferSize = 1 << 20;

[[noreturn]] void ThrowCannotOpen(const std::string& path, const std::string& reason);
[[noreturn]] void ThrowCannotCreate(const std::string& path, const std::string& reason);
[[noreturn]] void ThrowStreamWriteError();

// Reads the whole file at `path` of about `expectedSize` bytes through `readSome`, which fills up
// to the size it is given and returns how much it read, 0 at the end of the file, and throws on
// failure. A read that fills less than asked and brings the bytes to exactly `expectedSize` (when
// not 0) ends the file too. Throws "Cannot open file" when the memory for the bytes cannot be had.
FileBytes ReadAllBytes(const std::string& path, std::size_t expectedSize,
                       const std::function<std::size_t(char* into, std::size_t size)>& readSome);

// Reads up to `most` bytes from the start of a file of about `size` bytes through `readSome`, as
// ReadAllBytes does; the buffer never grows beyond the smaller of the two.
std::string ReadStart(std::size_t most, std::size_t size,
                      const std::function<std::size_t(char* into, std::size_t size)>& readSome);

// The folder part of `path`: "." without a separator, the root for a file right in it.
std::string FolderOf(const std::string& path);

// The name part of `path`: what follows its last separator.
std::string NameOf(const std::string& path);

// A fresh name for a temporary file: kPartialFilePrefix and 16 random hex digits.
std::string PartialFileName();

}  // namespace korvane::file_io_internal
