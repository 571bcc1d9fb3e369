#include "tests/support/special_entries.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "engine/file_io.h"
#include "tests/support/files.h"

namespace korvane::test {
namespace {

void Check(bool done, const std::string& what, const std::string& path) {
  if (!done) {
    throw std::runtime_error("test set-up cannot " + what + " " + path + ": " +
                             std::strerror(errno));
  }
}

}  // namespace

void MakeFolder(const std::string& path) {
  Check(::mkdir(path.c_str(), 0755) == 0, "make folder", path);
}

void MakeFifo(const std::string& path) {
  Check(::mkfifo(path.c_str(), 0644) == 0, "make FIFO", path);
}

void MakeSocket(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  Check(path.size() < sizeof(address.sun_path), "bind a socket at so long a path", path);
  path.copy(address.sun_path, path.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  Check(fd >= 0, "open a socket for", path);
  const int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
  const int error = errno;
  ::close(fd);  // the socket file stays
  errno = error;
  Check(bound == 0, "bind a socket at", path);
}

void MakeLink(const std::string& target, const std::string& path) {
  Check(::symlink(target.c_str(), path.c_str()) == 0, "make link", path);
}

void MakeReadOnlyFile(const std::string& path, std::string_view bytes) {
  WriteBytes(path, bytes);
  Check(::chmod(path.c_str(), 0444) == 0, "make read-only", path);
}

std::vector<std::string> PartialFilesIn(const std::string& folder) {
  std::vector<std::string> partial;
  for (const std::string& name : ListingOf(folder)) {
    if (name.starts_with(kPartialFilePrefix)) partial.push_back(name);
  }
  return partial;
}

void PrintTo(const Obstacle& obstacle, std::ostream* out) { *out << obstacle.name; }

HangGuard::HangGuard() { ::alarm(30); }
HangGuard::~HangGuard() { ::alarm(0); }

}  // namespace korvane::test
