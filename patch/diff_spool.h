// DiffSpool: the diffs of a run, kept until the report before them is done. They stay in memory
// up to a limit, which counts the files being compared too, and go on in an anonymous temporary
// file past it, so that the diff of a large file adds little to the memory that holding the file
// and its output takes.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace korvane {

class DiffSpool {
 public:
  // `memoryLimit`: how many bytes the text and the files held beside it may take in memory before
  // the text goes to a file.
  explicit DiffSpool(std::size_t memoryLimit = std::size_t{64} << 20);
  ~DiffSpool();
  DiffSpool(const DiffSpool&) = delete;
  DiffSpool& operator=(const DiffSpool&) = delete;

  // While one exists, `bytes` of files being compared are held in memory beside the text, and
  // count towards the limit: text that would pass it with them goes to the file, what is held
  // already as soon as the object is made.
  class HeldBeside {
   public:
    HeldBeside(DiffSpool& spool, std::size_t bytes);
    ~HeldBeside();
    HeldBeside(const HeldBeside&) = delete;
    HeldBeside& operator=(const HeldBeside&) = delete;

   private:
    DiffSpool& spool_;
  };

  // Text is added as it is to a std::string.
  DiffSpool& operator+=(std::string_view text) {
    text_ += text;
    if (text_.size() >= spillAt_) Spill();
    return *this;
  }
  DiffSpool& operator+=(char byte) {
    text_ += byte;
    if (text_.size() >= spillAt_) Spill();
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

  // Sets spillAt_ from the limit, the bytes held beside the text and whether the file is open.
  void SetSpillPoint();

  std::size_t limit_;
  std::size_t heldBeside_ = 0;
  std::size_t spillAt_;  // the size of the text in memory that goes to the file
  std::string text_;     // what is not in the file, which comes after what is
  std::FILE* file_ = nullptr;
};

}  // namespace korvane
