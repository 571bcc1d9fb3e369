// The results pane's word rule, the same in every view: what a double click selects together with
// the character under the mouse, and what a word step of the caret skips. Letters, digits and the
// underscore make words; beyond ASCII every letter counts, of any script, and so does every
// character that is neither a blank nor the punctuation that reports and help texts hold.
#pragma once

#include <cstddef>
#include <string_view>

namespace korvane {

enum class CharClass { Word, Space, Other };

// The class of one UTF-16 code unit; both halves of a surrogate pair are Word.
CharClass ClassOf(char16_t c);

// A run of characters [Begin, End) of one line.
struct TextSpan {
  std::ptrdiff_t Begin = 0;
  std::ptrdiff_t End = 0;

  friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

// The run of characters of one class that the character at `column` of `line` belongs to; an
// empty span at `column` when no character is there (the end of the line and beyond).
TextSpan WordAt(std::u16string_view line, std::ptrdiff_t column);

}  // namespace korvane
