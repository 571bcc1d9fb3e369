// Lines as patch tools count them: a line ends after its LF, a CR belongs to its line's bytes,
// and the last line may have no LF. They are walked in place in the text, so that no table of
// them is needed.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace korvane {

// One past the end of the line of `text` that starts at `start`: past its LF, or the end of
// `text` for a last line without one.
inline std::size_t LineEndAfter(std::string_view text, std::size_t start) {
  const std::size_t feed = text.find('\n', start);
  return feed == std::string_view::npos ? text.size() : feed + 1;
}

// Where the line of `text` that ends at `end` (not 0) starts.
inline std::size_t LineStartBefore(std::string_view text, std::size_t end) {
  if (end < 2) return 0;
  const std::size_t feed = text.rfind('\n', end - 2);
  return feed == std::string_view::npos ? 0 : feed + 1;
}

inline std::size_t CountLines(std::string_view text) {
  const auto feeds = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  return feeds + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

// Reads the lines of a text in order; lines can be skipped, never read again.
class LineCursor {
 public:
  explicit LineCursor(std::string_view text) : text_(text) {}

  // The number of the line Take gives next, from 0.
  std::size_t Line() const { return line_; }

  // The next line, with its LF. There must be one.
  std::string_view Take() {
    const std::size_t start = at_;
    at_ = LineEndAfter(text_, at_);
    ++line_;
    return text_.substr(start, at_ - start);
  }

  // Moves on to line `line`, which must not come before Line().
  void SkipTo(std::size_t line) {
    while (line_ < line) Take();
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
  std::size_t line_ = 0;
};

}  // namespace korvane
