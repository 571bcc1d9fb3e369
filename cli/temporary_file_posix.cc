#include "cli/temporary_file.h"

namespace korvane {

// The C library makes the file in the system's folder for temporary files, with a name no one else
// can take, and unlinks it at once.
std::FILE* OpenAnonymousTemporaryFile() { return std::tmpfile(); }

}  // namespace korvane
