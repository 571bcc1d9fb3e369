// DiffSpool: the diffs of a run, kept until the report before them is done. They stay in memory
// up to a limit and go on in an anonymous temporary file past it, so that printing the diff of a
// large file takes no more memory than comparing it.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace korvane {

class DiffSpool {
 public:
  // `memoryLimit`: how many bytes are kept in memory before the rest goes to a file.
  explicit DiffSpool(std::size_t memoryLimit = std::size_t{64} << 20);
  ~DiffSpool();
  DiffSpool(const DiffSpool&) = delete;
  DiffSpool& operator=(const DiffSpool&) = delete;

  // Text is added as it is to a std::string.
  DiffSpool& operator+=(std::string_view text) {
    text_ += text;
    if (text_.size() >= limit_) Spill();
    return *this;
  }
  DiffSpool& operator+=(char byte) {
    text_ += byte;
    if (text_.size() >= limit_) Spill();
    return *this;
  }

  // Hands every line of the text, without its LF, to `take` in order; a last line without an LF
  // too. Throws FileError when the temporary file cannot be read back.
  void ForEachLine(const std::function<void(std::string_view line)>& take);

 private:
  // Moves the text held in memory to the temporary file, which it opens first. Where no file can
  // be had, the text stays in memory and the limit is lifted. Throws FileError when the file
  // cannot be written.
  void Spill();

  std::size_t limit_;
  std::string text_;  // what is not in the file, which comes after what is
  std::FILE* file_ = nullptr;
};

}  // namespace korvane
