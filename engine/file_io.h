// Whole-file reading, and writing that replaces a file atomically: the two ways the engine
// touches file content.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace korvane {

// The bytes of a whole file in one buffer. The buffer is filled by reading alone, never zeroed
// first: for a large file that would be a second pass over all its memory.
class FileBytes {
 public:
  FileBytes(std::unique_ptr<char[]> data, std::size_t size) : data_(std::move(data)), size_(size) {}
  std::string_view View() const { return {data_.get(), size_}; }
  operator std::string_view() const { return View(); }

 private:
  std::unique_ptr<char[]> data_;
  std::size_t size_;
};

// Returns every byte of the regular file at `path`. Throws FileError "Cannot open file "<path>".
// <reason>" when it is missing, not a regular file after following links, or unreadable. Never
// blocks on a FIFO and never reads a device endlessly.
FileBytes ReadWholeFile(const std::string& path);

// Replaces the content of one file atomically. The constructor opens a temporary file beside the
// target (a symlinked target is written through its link); Write buffers bytes into it; Commit
// flushes, closes and renames it over the target. Until Commit succeeds the target keeps its old
// content or stays absent, and a writer destroyed before that removes its temporary file.
//
// Errors name the target path: "Cannot create file "<path>". <reason>" when the file cannot be
// created (missing folder, a folder, another non-regular file or a read-only file in its place,
// or a failed rename) and "Stream write error" when not every byte could be written.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(const std::string& path);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  void Write(std::string_view bytes);
  void Commit();

 private:
  void Flush();
  void WriteFully(std::string_view bytes);

  std::string path_;        // as the caller named it, for messages
  std::string targetPath_;  // where the content goes, links followed
  std::string tempPath_;
#ifdef _WIN32
  void* file_ = nullptr;  // the temporary file's HANDLE while it is open
#else
  int fd_ = -1;
#endif
  std::string buffer_;
};

}  // namespace korvane
