// The system-independent part of file_io.h; reading, creating, writing and renaming the files
// themselves are in file_io_posix.cc and file_io_win32.cc.
#include "engine/file_io.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <random>
#include <utility>

#include "engine/errors.h"
#include "engine/file_io_internal.h"
#include "engine/folder.h"
#include "engine/platform.h"

namespace korvane {
namespace file_io_internal {
namespace {

std::string RandomSuffix() {
  static std::mt19937_64 generator{std::random_device{}() ^ CurrentProcessId()};
  static const char kHex[] = "0123456789abcdef";
  std::uint64_t value = generator();
  std::string suffix(16, '0');
  for (char& digit : suffix) {
    digit = kHex[value & 0xf];
    value >>= 4;
  }
  return suffix;
}

}  // namespace

void ThrowCannotOpen(const std::string& path, const std::string& reason) {
  throw FileError("Cannot open file \"" + path + "\". " + reason);
}

void ThrowCannotCreate(const std::string& path, const std::string& reason) {
  throw FileError("Cannot create file \"" + path + "\". " + reason);
}

void ThrowStreamWriteError() { throw FileError("Stream write error"); }

FileBytes ReadAllBytes(const std::string& path, std::size_t expectedSize,
                       const std::function<std::size_t(char* into, std::size_t size)>& readSome) {
  try {
    // One byte more than expected: the read that finds the end then needs no larger buffer.
    std::size_t capacity = expectedSize + 1;
    auto data = std::make_unique_for_overwrite<char[]>(capacity);
    AdviseLargeBuffer(data.get(), capacity);
    std::size_t filled = 0;
    while (const std::size_t got = readSome(data.get() + filled, capacity - filled)) {
      const bool shortRead = got < capacity - filled;
      filled += got;
      // A read that comes back short just at the size the file had when it was opened has met
      // the end: a further read would only say so.
      if (shortRead && filled == expectedSize && expectedSize != 0) break;
      if (filled < capacity) continue;
      // The file grew since its size was taken: read on into a larger buffer.
      auto larger = std::make_unique_for_overwrite<char[]>(capacity * 2);
      AdviseLargeBuffer(larger.get(), capacity * 2);
      std::memcpy(larger.get(), data.get(), filled);
      data = std::move(larger);
      capacity *= 2;
    }
    return FileBytes(std::move(data), filled);
  } catch (const std::bad_alloc&) {
    ThrowCannotOpen(path, SystemErrorText(ENOMEM));
  }
}

std::string ReadStart(std::size_t most, std::size_t size,
                      const std::function<std::size_t(char* into, std::size_t size)>& readSome) {
  std::string bytes(std::min(most, size), '\0');
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const std::size_t got = readSome(bytes.data() + filled, bytes.size() - filled);
    if (got == 0) break;
    filled += got;
  }
  bytes.resize(filled);
  return bytes;
}

std::string FolderOf(const std::string& path) {
  const std::size_t last = path.rfind(kPathSeparator);
  if (last == std::string::npos) return ".";
  if (last == 0) return std::string(1, kPathSeparator);
  return path.substr(0, last);
}

std::string NameOf(const std::string& path) {
  const std::size_t last = path.rfind(kPathSeparator);
  return last == std::string::npos ? path : path.substr(last + 1);
}

std::string PartialFileName() { return std::string(kPartialFilePrefix) + RandomSuffix(); }

}  // namespace file_io_internal

FileBytes& FileBytes::operator=(FileBytes&& other) noexcept {
  if (this != &other) {
    if (closeSource_) closeSource_(source_);
    data_ = std::move(other.data_);
    size_ = std::exchange(other.size_, 0);
    permissions_ = other.permissions_;
    source_ = std::exchange(other.source_, -1);
    closeSource_ = std::exchange(other.closeSource_, nullptr);
  }
  return *this;
}

FileBytes::~FileBytes() {
  if (closeSource_) closeSource_(source_);
}

namespace {

// The memory of the last write buffer destroyed on this thread, empty or ready for the next.
thread_local std::string spareWriteBuffer;

}  // namespace

AtomicFileWriter::Buffer::Buffer() {
  bytes_.swap(spareWriteBuffer);
  bytes_.reserve(file_io_internal::kWriteBufferSize);
}

AtomicFileWriter::Buffer::~Buffer() {
  if (bytes_.capacity() <= spareWriteBuffer.capacity()) return;
  bytes_.clear();
  bytes_.swap(spareWriteBuffer);
}

AtomicFileWriter::AtomicFileWriter(NewFile, const Directory& folder, const std::string& name)
    : path_(JoinPath(folder.Path(), name)), folder_(&folder), name_(name) {
  Open(0);
}

void AtomicFileWriter::CopyFrom(const FileBytes& source, std::size_t offset, std::size_t size) {
  if (source.Source() >= 0 && !systemCopyFailed_) {
    Flush();
    const std::size_t copied =
        CopyBySystem(source.Source(), offset, source.View().substr(offset, size));
    offset += copied;
    size -= copied;
    systemCopyFailed_ = size != 0;
  }
  Write(source.View().substr(offset, size));
}

void AtomicFileWriter::Write(std::string_view bytes) {
  using file_io_internal::kWriteBufferSize;
  if (bytes.size() >= kWriteBufferSize) {
    Flush();
    WriteFully(bytes);
    return;
  }
  if (buffer_->size() + bytes.size() > kWriteBufferSize) Flush();
  buffer_->append(bytes);
}

void AtomicFileWriter::CommitDurably() {
  Flush();
  SyncToDisk();
  Commit();
}

void AtomicFileWriter::Flush() {
  WriteFully(*buffer_);
  buffer_->clear();
}

}  // namespace korvane
