// A file for the runner's own use that no one else sees and that disappears once closed. Where it
// lives differs by system: one version for POSIX systems (temporary_file_posix.cc) and one for
// Windows (temporary_file_win32.cc), chosen when the runner is linked.
#pragma once

#include <cstdio>

namespace korvane {

// A new, empty temporary file open for binary reading and writing, removed by the system when it
// is closed (or the program ends); null when none can be made.
std::FILE* OpenAnonymousTemporaryFile();

}  // namespace korvane
