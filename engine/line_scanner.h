// LineScanner walks the lines of a byte buffer without copying them: CR LF, lone CR and lone LF
// each end one line and a final break makes no empty line. Every other byte, NUL included, belongs
// to its line.
#pragma once

#include <bit>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvane {

class LineScanner {
 public:
  explicit LineScanner(std::string_view bytes)
      : pos_(bytes.data()), end_(bytes.data() + bytes.size()) {}

  // Sets `line` to the next line and returns true, or returns false at the end of the text.
  bool Next(std::string_view& line) {
    if (pos_ == end_) return false;
    const char* stop = FindBreak(pos_);
    line = std::string_view(pos_, static_cast<std::size_t>(stop - pos_));
    pos_ = stop;
    if (pos_ != end_ && *pos_ == '\r') ++pos_;
    if (pos_ != end_ && *pos_ == '\n') ++pos_;
    return true;
  }

  // Where the next line starts: just past the break that ended the line Next gave last.
  const char* Position() const { return pos_; }

 private:
  // The first CR or LF from `from` on, or the end. One search for both bytes, sixteen at a time
  // where the processor has the instructions: lines are short, and two searches a line, one per
  // byte, cost more in calls than in bytes looked at.
  const char* FindBreak(const char* from) const {
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; end_ - from >= 16; from += 16) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
      const int hits =
          _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, cr), _mm_cmpeq_epi8(chunk, lf)));
      if (hits != 0) return from + std::countr_zero(static_cast<unsigned>(hits));
    }
#endif
    while (from != end_ && *from != '\r' && *from != '\n') ++from;
    return from;
  }

  const char* pos_;
  const char* end_;
};

}  // namespace korvane
