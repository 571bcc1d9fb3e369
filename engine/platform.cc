#include "engine/platform.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <unistd.h>

#include "engine/errors.h"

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

std::string SystemErrorText(int error) {
  std::string text = std::strerror(error);
  while (!text.empty()) {
    const unsigned char last = static_cast<unsigned char>(text.back());
    if (last != ' ' && last != '.' && last >= 0x20 && last != 0x7f) break;
    text.pop_back();
  }
  return text;
}

}  // namespace korvane
