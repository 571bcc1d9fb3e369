#include <cerrno>
#include <cstdint>
#include <string>

#include <unistd.h>

#include "engine/errors.h"
#include "engine/platform.h"

namespace korvane {

std::string ExecutablePath() {
  std::string path(4096, '\0');
  for (;;) {
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    if (length < 0) {
      throw FileError("Cannot find the program's own path. " + SystemErrorText(errno));
    }
    if (static_cast<std::size_t>(length) < path.size()) {
      path.resize(static_cast<std::size_t>(length));
      return path;
    }
    path.resize(path.size() * 2);
  }
}

std::uint64_t CurrentProcessId() { return static_cast<std::uint64_t>(::getpid()); }

}  // namespace korvane
