// io_floor: the least work any batch rewriter must do, as a yardstick for korvane-run.
//
//   io_floor INPUT_FOLDER OUTPUT_FOLDER [REPORT]
//
// First deletes every file in OUTPUT_FOLDER, the previous run's output, as korvane-run empties
// Output. Then lists INPUT_FOLDER and, for every regular file in it, opens it, reads it whole into
// memory, creates the file of the same name in OUTPUT_FOLDER, writes the bytes unchanged in one go
// and closes both. No parsing, no line handling. Last, when REPORT is given, writes that file's
// bytes to standard output, as korvane-run writes its report there.
//
// The same steps build for POSIX systems and for Windows, each with the system's plainest calls
// (readdir, open, read, write; FindFirstFileEx, CreateFile, ReadFile, WriteFile), so that
// korvane-run and korvane-run.exe are each measured against the floor of their own system.
#ifdef _WIN32
#include <windows.h>

#include <shellapi.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// One buffer for every file, grown to the largest one; it is never cleared or zero-filled.
char* buffer = nullptr;
std::size_t bufferSize = 0;

void GrowBuffer(std::size_t size) {
  if (size <= bufferSize) return;
  std::free(buffer);
  buffer = static_cast<char*>(std::malloc(size));
  bufferSize = buffer ? size : 0;
}

#ifdef _WIN32

using Path = std::wstring;

[[noreturn]] void Fail(const char* what, const Path& path) {
  std::fprintf(stderr, "io_floor: %s %ls: error %lu\n", what, path.c_str(), ::GetLastError());
  std::exit(1);
}

// Reads the file at `path` whole into the buffer; returns its size.
std::size_t ReadWhole(const Path& path) {
  const HANDLE in = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (in == INVALID_HANDLE_VALUE) Fail("cannot open", path);
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(in, &size)) Fail("cannot size", path);
  GrowBuffer(static_cast<std::size_t>(size.QuadPart));
  if (size.QuadPart > 0 && !buffer) Fail("out of memory for", path);
  std::size_t filled = 0;
  while (filled < static_cast<std::size_t>(size.QuadPart)) {
    DWORD got = 0;
    const std::size_t left = static_cast<std::size_t>(size.QuadPart) - filled;
    if (!::ReadFile(in, buffer + filled, static_cast<DWORD>(left < (1u << 30) ? left : (1u << 30)),
                    &got, nullptr)) {
      Fail("cannot read", path);
    }
    if (got == 0) break;
    filled += got;
  }
  ::CloseHandle(in);
  return filled;
}

void WriteAll(HANDLE out, std::size_t size, const Path& path) {
  for (std::size_t done = 0; done < size;) {
    DWORD put = 0;
    const std::size_t left = size - done;
    if (!::WriteFile(out, buffer + done, static_cast<DWORD>(left < (1u << 30) ? left : (1u << 30)),
                     &put, nullptr) ||
        put == 0) {
      Fail("cannot write", path);
    }
    done += put;
  }
}

void WriteWhole(const Path& path, std::size_t size) {
  const HANDLE out = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE) Fail("cannot create", path);
  WriteAll(out, size, path);
  if (!::CloseHandle(out)) Fail("cannot write", path);
}

// Calls `visit` with the name and whether it is a folder for every entry of `folder` but "." and
// "..", as the listing gives them.
template <typename Visit>
void ForEachEntry(const Path& folder, Visit visit) {
  WIN32_FIND_DATAW entry{};
  const HANDLE search =
      ::FindFirstFileExW((folder + L"*").c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch,
                         nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) {
    if (::GetLastError() == ERROR_FILE_NOT_FOUND) return;  // nothing in it
    Fail("cannot list", folder);
  }
  do {
    const Path name = entry.cFileName;
    if (name == L"." || name == L"..") continue;
    visit(name, (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
  } while (::FindNextFileW(search, &entry));
  ::FindClose(search);
}

void EmptyFolder(const Path& folder) {
  ForEachEntry(folder, [&](const Path& name, bool isFolder) {
    if (!isFolder && !::DeleteFileW((folder + name).c_str())) Fail("cannot delete", folder + name);
  });
}

void CopyFiles(const Path& input, const Path& output) {
  ForEachEntry(input, [&](const Path& name, bool isFolder) {
    if (!isFolder) WriteWhole(output + name, ReadWhole(input + name));
  });
}

void WriteReport(const Path& report) {
  const std::size_t size = ReadWhole(report);
  WriteAll(::GetStdHandle(STD_OUTPUT_HANDLE), size, L"standard output");
}

// The arguments as the system keeps them, in UTF-16, so that any name reaches the wide calls.
std::vector<Path> Arguments(int, char**) {
  int count = 0;
  wchar_t** given = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (!given) Fail("cannot read", L"the command line");
  std::vector<Path> arguments(given, given + count);
  ::LocalFree(given);
  return arguments;
}

const wchar_t kSeparator[] = L"\\";

#else

using Path = std::string;

[[noreturn]] void Fail(const char* what, const Path& path) {
  std::fprintf(stderr, "io_floor: %s %s: %s\n", what, path.c_str(), std::strerror(errno));
  std::exit(1);
}

std::size_t ReadWhole(const Path& path) {
  const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) Fail("cannot open", path);
  struct stat info {};
  if (::fstat(in, &info) != 0) Fail("cannot stat", path);
  const std::size_t size = static_cast<std::size_t>(info.st_size);
  GrowBuffer(size);
  if (size > 0 && !buffer) Fail("out of memory for", path);
  std::size_t filled = 0;
  while (filled < size) {
    const ssize_t got = ::read(in, buffer + filled, size - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Fail("cannot read", path);
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  ::close(in);
  return filled;
}

void WriteAll(int out, std::size_t size, const Path& path) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t put = ::write(out, buffer + done, size - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) Fail("cannot write", path);
    done += static_cast<std::size_t>(put);
  }
}

void WriteWhole(const Path& path, std::size_t size) {
  const int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (out < 0) Fail("cannot create", path);
  WriteAll(out, size, path);
  if (::close(out) != 0) Fail("cannot write", path);
}

// Deletes the entries of `folder` that are not folders, as listed by readdir.
void EmptyFolder(const Path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) Fail("cannot open", folder);
  DIR* dir = ::fdopendir(fd);
  if (!dir) Fail("cannot list", folder);
  while (const dirent* entry = ::readdir(dir)) {
    if (entry->d_type == DT_DIR) continue;
    if (::unlinkat(fd, entry->d_name, 0) != 0 && errno != EISDIR) {
      Fail("cannot delete", folder + entry->d_name);
    }
  }
  ::closedir(dir);
}

void CopyFiles(const Path& input, const Path& output) {
  DIR* dir = ::opendir(input.c_str());
  if (!dir) Fail("cannot list", input);
  while (const dirent* entry = ::readdir(dir)) {
    if (entry->d_type != DT_REG) {
      // Some file systems leave d_type unknown; only then is a stat needed.
      struct stat info {};
      if (entry->d_type != DT_UNKNOWN) continue;
      if (::stat((input + entry->d_name).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    }
    WriteWhole(output + entry->d_name, ReadWhole(input + entry->d_name));
  }
  ::closedir(dir);
}

void WriteReport(const Path& report) { WriteAll(STDOUT_FILENO, ReadWhole(report), "stdout"); }

std::vector<Path> Arguments(int count, char** given) { return {given, given + count}; }

const char kSeparator[] = "/";

#endif

}  // namespace

int main(int argc, char** argv) {
  const std::vector<Path> arguments = Arguments(argc, argv);
  if (arguments.size() != 3 && arguments.size() != 4) {
    std::fprintf(stderr, "usage: io_floor INPUT_FOLDER OUTPUT_FOLDER [REPORT]\n");
    return 2;
  }
  const Path output = arguments[2] + kSeparator;
  EmptyFolder(output);
  CopyFiles(arguments[1] + kSeparator, output);
  if (arguments.size() == 4) WriteReport(arguments[3]);
  std::free(buffer);
  return 0;
}
