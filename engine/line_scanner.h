// LineScanner walks the lines of a byte buffer without copying them: CR LF, lone CR and lone LF
// each end one line and a final break makes no empty line. Every other byte, NUL included, belongs
// to its line.
#pragma once

#include <cstring>
#include <string_view>

namespace korvane {

class LineScanner {
 public:
  explicit LineScanner(std::string_view bytes)
      : pos_(bytes.data()),
        end_(bytes.data() + bytes.size()),
        nextCr_(Find(pos_, '\r')),
        nextLf_(Find(pos_, '\n')) {}

  // Sets `line` to the next line and returns true, or returns false at the end of the text.
  bool Next(std::string_view& line) {
    if (pos_ == end_) return false;
    // The next CR and LF are remembered, so each byte is searched once however short the lines.
    if (nextCr_ < pos_) nextCr_ = Find(pos_, '\r');
    if (nextLf_ < pos_) nextLf_ = Find(pos_, '\n');
    const char* stop = nextCr_ < nextLf_ ? nextCr_ : nextLf_;
    line = std::string_view(pos_, static_cast<std::size_t>(stop - pos_));
    pos_ = stop;
    if (pos_ != end_ && *pos_ == '\r') ++pos_;
    if (pos_ != end_ && *pos_ == '\n') ++pos_;
    return true;
  }

  // Where the next line starts: just past the break that ended the line Next gave last.
  const char* Position() const { return pos_; }

 private:
  const char* Find(const char* from, char byte) const {
    if (from == end_) return end_;  // memchr must not see the null data of an empty view
    const void* found = std::memchr(from, byte, static_cast<std::size_t>(end_ - from));
    return found ? static_cast<const char*>(found) : end_;
  }

  const char* pos_;
  const char* end_;
  const char* nextCr_;
  const char* nextLf_;
};

}  // namespace korvane
