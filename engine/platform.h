// The thin layer between the engine and the operating system: the path separator, the running
// executable's path and the system's description of an error.
#pragma once

#include <string>

namespace korvane {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// The full path of the running executable. Throws FileError when the system cannot tell it.
std::string ExecutablePath();

// The system's description of errno value `error`, with trailing blanks, control characters and
// full stops removed, ready to stand as the second %s of a file error message.
std::string SystemErrorText(int error);

}  // namespace korvane
