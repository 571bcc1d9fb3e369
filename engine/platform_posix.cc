#include <cerrno>
#include <csignal>
#include <cstdint>
#include <string>

#include <sys/mman.h>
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

std::string FullPath(const std::string& path) { return path; }

std::uint64_t CurrentProcessId() { return static_cast<std::uint64_t>(::getpid()); }

void AdviseLargeBuffer(char* data, std::size_t size) {
#ifdef MADV_HUGEPAGE
  // Only buffers that hold several large pages are worth a separate mapping range of their own.
  constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
  if (size < 2 * kLargePage) return;
  const auto address = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t start = (address + kLargePage - 1) & ~(kLargePage - 1);
  const std::uintptr_t end = (address + size) & ~(kLargePage - 1);
  // Only advice: where the system has no large pages to give, the buffer fills page by page.
  if (end > start) (void)::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#else
  (void)data;
  (void)size;
#endif
}

void IgnoreWriteSignals() {
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace korvane
