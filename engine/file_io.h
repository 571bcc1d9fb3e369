// Whole-file reading, and writing that replaces a file atomically: the two ways the engine
// touches file content.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/directory.h"

namespace korvane {

// The bytes of a whole file in one buffer, and the file's permission bits. The buffer is filled by
// reading alone, never zeroed first: for a large file that would be a second pass over all its
// memory. Where the system can copy between files by itself, the file also stays open as the
// bytes' source, so that AtomicFileWriter::CopyFrom can copy spans of it without moving them
// through the program.
class FileBytes {
 public:
  FileBytes(std::unique_ptr<char[]> data, std::size_t size) : data_(std::move(data)), size_(size) {}
  FileBytes(FileBytes&& other) noexcept { *this = std::move(other); }
  FileBytes& operator=(FileBytes&& other) noexcept;
  ~FileBytes();

  std::string_view View() const { return {data_.get(), size_}; }
  operator std::string_view() const { return View(); }

  // The file's POSIX permission bits (rwx for owner, group and others); 0 where the system has
  // none.
  unsigned Permissions() const { return permissions_; }
  void SetPermissions(unsigned permissions) { permissions_ = permissions; }

  // The open file the bytes were read from (a descriptor), or -1 when it was not kept. `close`
  // is called on it when the bytes are destroyed.
  std::intptr_t Source() const { return source_; }
  // Closes the source now, when nothing is to be copied from it.
  void DropSource() {
    if (closeSource_) closeSource_(source_);
    source_ = -1;
    closeSource_ = nullptr;
  }
  void KeepSource(std::intptr_t source, void (*close)(std::intptr_t)) {
    source_ = source;
    closeSource_ = close;
  }

 private:
  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
  unsigned permissions_ = 0;
  std::intptr_t source_ = -1;
  void (*closeSource_)(std::intptr_t) = nullptr;
};

// Returns every byte of the regular file at `path`. Throws FileError "Cannot open file "<path>".
// <reason>" when it is missing, not a regular file after following links, unreadable, or too
// large for the memory left. Never blocks on a FIFO and never reads a device endlessly.
FileBytes ReadWholeFile(const std::string& path);

// The same for the file `name` right inside the open `folder`, found through the folder itself
// and not by its path, so that no folder on the way is looked up again (on Windows, where files
// are opened by path, the open folders of a FolderChain cannot be renamed or removed meanwhile).
// A link at `name` is followed. The path in messages is the folder's joined with `name`; a folder
// that is not open fails with the reason it could not be opened.
FileBytes ReadWholeFile(const Directory& folder, const std::string& name);

// The same, calling `opened` with the file's size once it is open and known to be a regular file,
// before any of its bytes is read: a reader that plans its memory may wait there, or throw to
// read nothing (the file is closed again).
FileBytes ReadWholeFile(const Directory& folder, const std::string& name,
                        const std::function<void(std::uint64_t size)>& opened);

// The first `most` bytes of the regular file `name` inside the open `folder`, or all of them when
// it is shorter: a look at the start of a file that may be too large to read whole. Throws as
// ReadWholeFile does.
std::string ReadFileStart(const Directory& folder, const std::string& name, std::size_t most);

// An output written ahead of its turn: a file without a name, which nothing can see and which
// vanishes when it is destroyed, until Place gives it its name. Only where the system makes such
// files (Linux, on most local file systems); elsewhere Create gives none.
class UnnamedFile {
 public:
  // A new one in the open `folder`, which must outlive it, holding `bytes`, with `permissions`
  // and read and write for its owner added, as AtomicFileWriter gives a derived file. Null when
  // none can be had or written (no such files here, few descriptors allowed, a full disk, ...):
  // the output is then written the usual way, which tells what is wrong.
  static std::unique_ptr<UnnamedFile> Create(const Directory& folder, std::string_view bytes,
                                             unsigned permissions);
  ~UnnamedFile();
  UnnamedFile(const UnnamedFile&) = delete;
  UnnamedFile& operator=(const UnnamedFile&) = delete;

  // Gives it the name `name` in the open `folder` (which may be another folder on the same file
  // system) when nothing stands there, and gives up the file: true once it is there, whole.
  // False, with nothing changed, when the name is taken or the file cannot be put there; it should
  // then be written the usual way.
  bool Place(const Directory& folder, const std::string& name);
  // After Place: the identity of the file placed.
  const FileIdentity& Identity() const { return identity_; }

 private:
  UnnamedFile(std::intptr_t file, unsigned permissions) : file_(file), permissions_(permissions) {}

  std::intptr_t file_;
  unsigned permissions_;
  FileIdentity identity_;
};

// The temporary files AtomicFileWriter writes begin with this prefix; an interrupted save can
// leave one.
inline constexpr std::string_view kPartialFilePrefix = ".korvane-partial-";

// Asks AtomicFileWriter for a file that may only be created, never replace another.
struct NewFile {};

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
  // (a link, a folder, a read-only file, ...) is refused with "Cannot create file", and nothing
  // outside `folder` changes. Where the system can put a file in place only while its name is
  // free, what stands at the name is looked at only when Commit finds the name taken, so the
  // refusal may come from Commit instead of the constructor; either way the target is left as
  // it was. The new file gets `permissions` with read and write for its owner added, so that
  // the next run may replace it; new files are not flushed to the disk.
  AtomicFileWriter(const Directory& folder, const std::string& name, unsigned permissions);

  // A new file `name` right inside the open `folder`, which must outlive the writer, to be put
  // there by CommitNew. Nothing at the name is looked at before then, and nothing there is ever
  // replaced. The file gets the system's default permissions.
  AtomicFileWriter(NewFile, const Directory& folder, const std::string& name);

  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  void Write(std::string_view bytes);
  // Writes `size` bytes of `source` from `offset` on, which must lie within it. Where the system
  // can, it copies them from the source file by itself (and file systems that can share blocks
  // do); where it cannot, or the copy fails, they are written from memory as Write would. What
  // the system copied is read back and compared with the bytes in memory, and any part that
  // differs is written again from memory: the source file may have been changed since it was
  // read in ways its size and times do not show (through a shared memory mapping), and the file
  // written must hold exactly the bytes read.
  void CopyFrom(const FileBytes& source, std::size_t offset, std::size_t size);
  void Commit();
  // Commit, with the content flushed to the disk before the rename, so that a power loss right
  // after it leaves the old content or the new one, never an empty file.
  void CommitDurably();
  // CommitDurably, but only while the name is free: when anything stands there by then (a file,
  // a folder, a link, even one to nothing), returns false and leaves it as it is, and the
  // temporary file is removed. The check and the placing are one step, so a file that appears
  // meanwhile is never replaced.
  bool CommitNew();

  // With the constructor for a derived file: the identity of the file found at the name, if one
  // was, once it has been looked at (see the constructor). A run tells by it that two of its
  // inputs would end in one output, where the folder takes two names for one (letter case, a
  // short 8.3 name).
  const std::optional<FileIdentity>& Replaced() const { return replaced_; }
  // With the constructor for a derived file: `check` is called once a file is known to stand at
  // the name, before anything of it is replaced, with Replaced() then set; it may throw to keep
  // that file. Called at once when the constructor found one already.
  void BeforeReplacing(std::function<void()> check) {
    if (replaced_) check();
    beforeReplacing_ = std::move(check);
  }
  // After Commit: the identity of the file written.
  const FileIdentity& Written() const { return written_; }
  // The target's path as the caller named it, for messages.
  const std::string& Path() const { return path_; }

 private:
  // Creates the temporary file in folder_. `bits` are given to it: POSIX permission bits, or
  // Win32 attributes; 0 leaves the system's default.
  void Open(unsigned bits);
  void Flush();
  void WriteFully(std::string_view bytes);
  // Copies `bytes`, which were read at `offset` of `source`'s file, through the system as far as
  // it can, then makes sure the temporary file holds exactly them (see CopyFrom); returns how
  // many of `bytes` it put there.
  std::size_t CopyBySystem(std::intptr_t source, std::size_t offset, std::string_view bytes);
  void SyncToDisk();
  void Rename();
  // For CommitNew when the name is taken: removes the temporary file and returns false.
  bool KeepWhatIsThere();
  // For Commit, when the name is found taken: refuses what must not be replaced, else sets
  // replaced_ and calls beforeReplacing_.
  void LookAtTakenName();

  std::string path_;                      // as the caller named it, for messages
  std::unique_ptr<Directory> ownFolder_;  // the target's folder, when the writer opened it
  const Directory* folder_ = nullptr;     // where the temporary file and the target are
  std::string name_;                      // the target's name in that folder
  std::string tempName_;                  // the temporary file's name there, while it exists
  std::intptr_t file_ = -1;               // the temporary file: a descriptor or a HANDLE

  // Bytes not yet written, with room for a megabyte from the start, so that running out of memory
  // shows before the temporary file exists. The memory goes back to its thread when the writer is
  // destroyed and serves that thread's next writer: a run writing thousands of files would
  // otherwise take a megabyte from the system and give it back for each one.
  class Buffer {
   public:
    Buffer();
    ~Buffer();
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    std::string& operator*() { return bytes_; }
    std::string* operator->() { return &bytes_; }

   private:
    std::string bytes_;
  };
  Buffer buffer_;
  bool systemCopyFailed_ = false;  // then the rest of the file is written from memory
  // True when what stands at the name is looked at only once Commit finds the name taken.
  bool lookWhenTaken_ = false;
  std::optional<FileIdentity> replaced_;
  std::function<void()> beforeReplacing_;
  FileIdentity written_;
};

}  // namespace korvane
