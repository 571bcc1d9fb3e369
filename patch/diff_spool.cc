#include "patch/diff_spool.h"

#include <cerrno>
#include <limits>

#include "engine/errors.h"
#include "engine/platform.h"
#include "patch/temporary_file.h"

namespace korvane {
namespace {

// Once text goes to the file, it goes in pieces of this size, small beside the files compared
// meanwhile.
constexpr std::size_t kWritePiece = std::size_t{256} << 10;
// A piece grows in a buffer of this size: it fills a piece and takes the line that passes it
// without moving, and only the bytes written in it take memory.
constexpr std::size_t kWriteBuffer = 2 * kWritePiece;
// The file is read back in pieces of this size, once the files compared are gone.
constexpr std::size_t kReadPiece = std::size_t{1} << 20;

[[noreturn]] void ThrowSpoolError(const char* what) {
  throw FileError(std::string("Cannot ") + what + " the diff's temporary file. " +
                  SystemErrorText(errno != 0 ? errno : EIO));
}

}  // namespace

DiffSpool::DiffSpool(std::size_t memoryLimit) : limit_(memoryLimit), spillAt_(memoryLimit) {}

DiffSpool::~DiffSpool() {
  if (file_) std::fclose(file_);
}

DiffSpool::HeldBeside::HeldBeside(DiffSpool& spool, std::size_t bytes) : spool_(spool) {
  spool_.heldBeside_ = bytes;
  spool_.SetSpillPoint();
  if (spool_.text_.size() >= spool_.spillAt_) spool_.Spill();
}

DiffSpool::HeldBeside::~HeldBeside() {
  spool_.heldBeside_ = 0;
  spool_.SetSpillPoint();
}

void DiffSpool::SetSpillPoint() {
  if (file_) {
    spillAt_ = kWritePiece;
  } else {
    spillAt_ = limit_ > heldBeside_ ? limit_ - heldBeside_ : 0;
  }
}

void DiffSpool::Spill() {
  if (!file_) {
    file_ = OpenAnonymousTemporaryFile();
    if (!file_) {
      limit_ = spillAt_ = std::numeric_limits<std::size_t>::max();
      return;
    }
    SetSpillPoint();
  }
  errno = 0;
  if (std::fwrite(text_.data(), 1, text_.size(), file_) != text_.size()) ThrowSpoolError("write");
  text_.clear();
  if (text_.capacity() > kWriteBuffer) text_.shrink_to_fit();
  text_.reserve(kWriteBuffer);
}

void DiffSpool::ForEachLine(const std::function<void(std::string_view line)>& take) {
  std::string carried;  // a line begun in one piece of the file and not yet ended
  const auto takeLines = [&](std::string_view bytes) {
    for (std::size_t start = 0; start < bytes.size();) {
      const std::size_t end = bytes.find('\n', start);
      if (end == std::string_view::npos) {
        carried += bytes.substr(start);
        return;
      }
      if (carried.empty()) {
        take(bytes.substr(start, end - start));
      } else {
        carried += bytes.substr(start, end - start);
        take(carried);
        carried.clear();
      }
      start = end + 1;
    }
  };
  if (file_) {
    errno = 0;
    if (std::fflush(file_) != 0 || std::fseek(file_, 0, SEEK_SET) != 0) ThrowSpoolError("read");
    std::string piece(kReadPiece, '\0');
    while (const std::size_t got = std::fread(piece.data(), 1, piece.size(), file_)) {
      takeLines(std::string_view(piece).substr(0, got));
    }
    if (std::ferror(file_)) ThrowSpoolError("read");
  }
  takeLines(text_);
  if (!carried.empty()) take(carried);
}

}  // namespace korvane
