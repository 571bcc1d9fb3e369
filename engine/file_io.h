// Whole-file reading, and writing that replaces a file atomically: the two ways the engine
// touches file content.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/directory.h"

namespace korvane {

// The bytes of a whole file in one buffer, and the file's permission bits. The buffer is filled by
// reading alone, never zeroed first: for a large file that would be a second pass over all its
// memory.
class FileBytes {
 public:
  FileBytes(std::unique_ptr<char[]> data, std::size_t size) : data_(std::move(data)), size_(size) {}
  std::string_view View() const { return {data_.get(), size_}; }
  operator std::string_view() const { return View(); }

  // The file's POSIX permission bits (rwx for owner, group and others); 0 where the system has
  // none.
  unsigned Permissions() const { return permissions_; }
  void SetPermissions(unsigned permissions) { permissions_ = permissions; }

 private:
  std::unique_ptr<char[]> data_;
  std::size_t size_;
  unsigned permissions_ = 0;
};

// Returns every byte of the regular file at `path`. Throws FileError "Cannot open file "<path>".
// <reason>" when it is missing, not a regular file after following links, unreadable, or too
// large for the memory left. Never blocks on a FIFO and never reads a device endlessly.
FileBytes ReadWholeFile(const std::string& path);

// Replaces the content of one file atomically. The constructor opens a temporary file beside the
// target; Write buffers bytes into it; Commit flushes, closes and renames it over the target.
// Until Commit succeeds the target keeps its old content or stays absent, and a writer destroyed
// before that removes its temporary file.
//
// Errors name the target path: "Cannot create file "<path>". <reason>" when the file cannot be
// created (missing folder, a folder, another non-regular file or a read-only file in its place,
// or a failed rename) and "Stream write error" when not every byte could be written.
class AtomicFileWriter {
 public:
  // A file the user keeps at `path`, such as Settings.txt: a symlinked target is written through
  // its link, the way the user made it, and a replaced file keeps its permissions.
  explicit AtomicFileWriter(const std::string& path);

  // A file the program derives, `name` right inside the open `folder`, which must outlive the
  // writer. No link is ever followed: anything at `name` but a plain file that may be replaced
  // (a link, a folder, a read-only file, ...) fails the constructor, and nothing outside `folder`
  // changes. The new file gets `permissions` with read and write for its owner added, so that
  // the next run may replace it; new files are not flushed to the disk.
  AtomicFileWriter(const Directory& folder, const std::string& name, unsigned permissions);

  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  void Write(std::string_view bytes);
  void Commit();
  // Commit, with the content flushed to the disk before the rename, so that a power loss right
  // after it leaves the old content or the new one, never an empty file.
  void CommitDurably();

 private:
  // Creates the temporary file in folder_. `bits` are given to it: POSIX permission bits, or
  // Win32 attributes; 0 leaves the system's default.
  void Open(unsigned bits);
  void Flush();
  void WriteFully(std::string_view bytes);
  void SyncToDisk();
  void Rename();

  std::string path_;                      // as the caller named it, for messages
  std::unique_ptr<Directory> ownFolder_;  // the target's folder, when the writer opened it
  const Directory* folder_ = nullptr;     // where the temporary file and the target are
  std::string name_;                      // the target's name in that folder
  std::string tempName_;                  // the temporary file's name there, while it exists
  std::intptr_t file_ = -1;               // the temporary file: a descriptor or a HANDLE
  std::string buffer_;
};

}  // namespace korvane
