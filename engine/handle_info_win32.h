// What an open file or folder tells about itself through its handle, asked of the native
// interface. The Win32 calls that give the same facts also fetch the volume's serial number or
// its drive letter from the mount manager: a round trip to another process under Wine on every
// call, milliseconds a file where these take microseconds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace korvane {

// The file's index on its volume, as GetFileInformationByHandle gives it in nFileIndexHigh and
// nFileIndexLow; nothing when the system cannot tell.
std::optional<std::uint64_t> FileIndexOf(void* handle);

// The system's own name of the open object, its volume included: "\Device\HarddiskVolume3\a\b"
// on Windows, "\??\Z:\a\b" under Wine, where the name is that of what a Unix link leads to. Two
// handles name one folder alike, and a file in it by that name, a "\" and the file's name. Empty
// when the system cannot tell.
std::string ObjectNameOf(void* handle);

}  // namespace korvane
