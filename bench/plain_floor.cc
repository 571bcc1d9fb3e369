// plain_floor: the plainest yardstick for a batch rewriter, the bare reading and writing.
//
//   plain_floor [--recursive] INPUT_FOLDER OUTPUT_FOLDER [REPORT]
//
// Deletes nothing: OUTPUT_FOLDER is emptied before the timed run by whoever times it. Lists
// INPUT_FOLDER with readdir and, for every regular file in it, opens it, reads it whole into
// memory, creates the file of the same name in OUTPUT_FOLDER, writes the bytes unchanged in one go
// and closes both: no temporary names, no renames, no second thread. With --recursive it also
// walks every subfolder, depth first, and makes the same folder in OUTPUT_FOLDER before the files
// in it; links are not followed. Last, when REPORT is given, writes that file's bytes to standard
// output, as korvane-run writes its report there.
//
// Unlike io_floor, which deletes its previous output within its own time as korvane-run empties
// Output, this one measures the reading and the writing alone.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "plain_floor: %s: %s\n", what.c_str(), std::strerror(errno));
  std::exit(1);
}

// One buffer for every file, grown to the largest one; it is never cleared or zero-filled.
char* buffer = nullptr;
std::size_t bufferSize = 0;

// Copies the file `name` of the folder open as `from` to the same name in the folder open as `to`
// (AT_FDCWD with paths for the report).
void CopyFile(int from, const char* name, int to, const char* outName) {
  const int in = ::openat(from, name, O_RDONLY | O_CLOEXEC);
  if (in < 0) Fail(std::string("cannot open ") + name);
  struct stat info {};
  if (::fstat(in, &info) != 0) Fail(std::string("cannot stat ") + name);
  const std::size_t size = static_cast<std::size_t>(info.st_size);
  if (size > bufferSize) {
    std::free(buffer);
    buffer = static_cast<char*>(std::malloc(size));
    if (!buffer) Fail(std::string("out of memory for ") + name);
    bufferSize = size;
  }
  std::size_t filled = 0;
  while (filled < size) {
    const ssize_t got = ::read(in, buffer + filled, size - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Fail(std::string("cannot read ") + name);
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  ::close(in);

  const int out = ::openat(to, outName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (out < 0) Fail(std::string("cannot create ") + outName);
  std::size_t done = 0;
  while (done < filled) {
    const ssize_t put = ::write(out, buffer + done, filled - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) Fail(std::string("cannot write ") + outName);
    done += static_cast<std::size_t>(put);
  }
  if (::close(out) != 0) Fail(std::string("cannot write ") + outName);
}

bool recursive = false;

// Copies the regular files of the folder open as `from` into the folder open as `to`, and with
// --recursive the subfolders' too. Closes both.
void CopyFolder(int from, int to) {
  DIR* dir = ::fdopendir(from);
  if (!dir) Fail("cannot list a folder");
  // The subfolders wait until the folder's own files are done, so that one listing is open at a
  // time per level.
  std::vector<std::string> subfolders;
  while (const dirent* entry = ::readdir(dir)) {
    unsigned char type = entry->d_type;
    if (type == DT_UNKNOWN) {
      // Some file systems leave d_type unknown; only then is a stat needed.
      struct stat info {};
      if (::fstatat(from, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
      type = S_ISREG(info.st_mode) ? DT_REG : S_ISDIR(info.st_mode) ? DT_DIR : DT_UNKNOWN;
    }
    if (type == DT_REG) {
      CopyFile(from, entry->d_name, to, entry->d_name);
    } else if (type == DT_DIR && recursive && std::strcmp(entry->d_name, ".") != 0 &&
               std::strcmp(entry->d_name, "..") != 0) {
      subfolders.emplace_back(entry->d_name);
    }
  }
  for (const std::string& name : subfolders) {
    const int below = ::openat(from, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (below < 0) Fail("cannot open " + name);
    if (::mkdirat(to, name.c_str(), 0777) != 0 && errno != EEXIST) Fail("cannot make " + name);
    const int made = ::openat(to, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (made < 0) Fail("cannot open " + name);
    CopyFolder(below, made);
  }
  ::closedir(dir);
  ::close(to);
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  if (argc > 1 && std::strcmp(argv[1], "--recursive") == 0) {
    recursive = true;
    ++first;
  }
  const int given = argc - first;
  if (given != 2 && given != 3) {
    std::fprintf(stderr, "usage: plain_floor [--recursive] INPUT_FOLDER OUTPUT_FOLDER [REPORT]\n");
    return 2;
  }
  const int input = ::open(argv[first], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (input < 0) Fail(std::string("cannot open ") + argv[first]);
  const int output = ::open(argv[first + 1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (output < 0) Fail(std::string("cannot open ") + argv[first + 1]);
  CopyFolder(input, output);
  if (given == 3) CopyFile(AT_FDCWD, argv[first + 2], AT_FDCWD, "/dev/stdout");
  std::free(buffer);
  return 0;
}
