#include "patch/temporary_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace korvane {
namespace {

// The folder for temporary files as the user chose it: $TMPDIR when set, else /tmp. The C
// library's tmpfile() always takes /tmp, which can be far too small for a large diff.
std::string TemporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

}  // namespace

// The file has no name from the start where the system can make one so (O_TMPFILE); elsewhere it
// gets a name no one else can take and loses it at once.
std::FILE* OpenAnonymousTemporaryFile() {
  const std::string folder = TemporaryFolder();
  int descriptor = -1;
#ifdef O_TMPFILE
  descriptor = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
#endif
  if (descriptor < 0) {
    std::string name = folder + "/korvane-diff-XXXXXX";
    descriptor = ::mkstemp(name.data());
    if (descriptor < 0) return nullptr;
    ::unlink(name.c_str());
    ::fcntl(descriptor, F_SETFD, FD_CLOEXEC);
  }
  std::FILE* stream = ::fdopen(descriptor, "w+b");
  if (!stream) ::close(descriptor);
  return stream;
}

}  // namespace korvane
