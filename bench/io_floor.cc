// io_floor: the least work any batch rewriter must do, as a yardstick for korvane-run.
//
//   io_floor INPUT_FOLDER OUTPUT_FOLDER [REPORT]
//
// First deletes every file in OUTPUT_FOLDER, the previous run's output, as korvane-run empties
// Output. Then lists INPUT_FOLDER with readdir and, for every regular file in it, opens it, reads it
// whole into memory, creates the file of the same name in OUTPUT_FOLDER, writes the bytes unchanged
// in one go and closes both. No parsing, no line handling. Last, when REPORT is given, writes that
// file's bytes to standard output, as korvane-run writes its report there.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "io_floor: %s: %s\n", what.c_str(), std::strerror(errno));
  std::exit(1);
}

// One buffer for every file, grown to the largest one; it is never cleared or zero-filled.
char* buffer = nullptr;
std::size_t bufferSize = 0;

void CopyFile(const std::string& from, const std::string& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) Fail("cannot open " + from);
  struct stat info {};
  if (::fstat(in, &info) != 0) Fail("cannot stat " + from);
  const std::size_t size = static_cast<std::size_t>(info.st_size);
  if (size > bufferSize) {
    std::free(buffer);
    buffer = static_cast<char*>(std::malloc(size));
    if (!buffer) Fail("out of memory for " + from);
    bufferSize = size;
  }
  std::size_t filled = 0;
  while (filled < size) {
    const ssize_t got = ::read(in, buffer + filled, size - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Fail("cannot read " + from);
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  ::close(in);

  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (out < 0) Fail("cannot create " + to);
  std::size_t done = 0;
  while (done < filled) {
    const ssize_t put = ::write(out, buffer + done, filled - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) Fail("cannot write " + to);
    done += static_cast<std::size_t>(put);
  }
  if (::close(out) != 0) Fail("cannot write " + to);
}

// Deletes the entries of `folder` that are not folders, as listed by readdir.
void EmptyFolder(const char* folder) {
  const int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) Fail(std::string("cannot open ") + folder);
  DIR* dir = ::fdopendir(fd);
  if (!dir) Fail(std::string("cannot list ") + folder);
  while (const dirent* entry = ::readdir(dir)) {
    if (entry->d_type == DT_DIR) continue;
    if (::unlinkat(fd, entry->d_name, 0) != 0 && errno != EISDIR) {
      Fail(std::string("cannot delete ") + entry->d_name);
    }
  }
  ::closedir(dir);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: io_floor INPUT_FOLDER OUTPUT_FOLDER [REPORT]\n");
    return 2;
  }
  const std::string input = std::string(argv[1]) + "/";
  const std::string output = std::string(argv[2]) + "/";
  EmptyFolder(argv[2]);
  DIR* dir = ::opendir(argv[1]);
  if (!dir) Fail("cannot list " + input);
  while (const dirent* entry = ::readdir(dir)) {
    if (entry->d_type != DT_REG) {
      // Some file systems leave d_type unknown; only then is a stat needed.
      struct stat info {};
      if (entry->d_type != DT_UNKNOWN) continue;
      if (::stat((input + entry->d_name).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    }
    CopyFile(input + entry->d_name, output + entry->d_name);
  }
  ::closedir(dir);
  if (argc == 4) CopyFile(argv[3], "/dev/stdout");
  std::free(buffer);
  return 0;
}
