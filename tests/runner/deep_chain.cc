/*
 * Makes, counts and removes nested folders by holding a descriptor of the current one and opening
 * the next relative to it. Only `folder_` is opened by its path; the steps from there name just
 * "d" or "..". Each step closes the folder it leaves, so open descriptors do not add up with the
 * depth.
 */
#include "tests/runner/deep_chain.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvane::test {
namespace {

// O_NOFOLLOW makes the open fail on a link, so a link named "d" ends the chain instead of leading
// out of it.
int OpenFolder(int at, const char* name) {
  return ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

void Check(bool ok, const std::string& what) {
  if (!ok) throw std::runtime_error(what + ": " + std::strerror(errno));
}

// Removes every entry of the folder open as `fd` but the subfolder "d".
void RemoveAllButTheChain(int fd) {
  // closedir closes the descriptor its DIR was made from, so the listing gets its own and `fd`
  // stays open for the unlinkat calls.
  const int listed = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  Check(listed >= 0, "open a chain folder");
  DIR* dir = ::fdopendir(listed);
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
  ::closedir(dir);
  for (const std::string& name : names) {
    if (name == "." || name == ".." || name == "d") continue;
    // Flag 0 removes files and links but fails on a folder, which the second call removes if it is
    // empty.
    if (::unlinkat(fd, name.c_str(), 0) != 0) (void)::unlinkat(fd, name.c_str(), AT_REMOVEDIR);
  }
}

}  // namespace

DeepChain::DeepChain(const std::filesystem::path& folder, int levels,
                     const std::function<void(int fd, int level)>& atLevel)
    : folder_(folder) {
  std::filesystem::create_directories(folder);
  int fd = OpenFolder(AT_FDCWD, folder.c_str());
  Check(fd >= 0, "open " + folder.string());
  for (int level = 1; level <= levels; ++level) {
    Check(::mkdirat(fd, "d", 0755) == 0, "make a chain folder");
    const int next = OpenFolder(fd, "d");
    ::close(fd);
    Check(next >= 0, "open a chain folder");
    fd = next;
    if (atLevel) atLevel(fd, level);
  }
  ::close(fd);
}

DeepChain::~DeepChain() {
  int fd = OpenFolder(AT_FDCWD, folder_.c_str());
  if (fd < 0) return;
  // Counts the steps down, so that as many steps up end in `folder_`, which itself stays.
  int depth = 0;
  for (int next; (next = OpenFolder(fd, "d")) >= 0; ++depth) {
    ::close(fd);
    fd = next;
  }
  // From the deepest folder up: empty it, step up, remove it.
  for (; depth > 0; --depth) {
    RemoveAllButTheChain(fd);
    const int parent = ::openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::close(fd);
    if (parent < 0) return;
    fd = parent;
    (void)::unlinkat(fd, "d", AT_REMOVEDIR);
  }
  ::close(fd);
}

int DeepChain::Levels() const {
  int fd = OpenFolder(AT_FDCWD, folder_.c_str());
  int levels = 0;
  // A `folder_` that cannot be opened counts as 0 levels.
  for (int next; fd >= 0 && (next = OpenFolder(fd, "d")) >= 0; ++levels) {
    ::close(fd);
    fd = next;
  }
  if (fd >= 0) ::close(fd);
  return levels;
}

}  // namespace korvane::test
