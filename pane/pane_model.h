// PaneModel: what the results pane holds and where its caret is, without any toolkit. One line per
// appended line, each wholly bold or plain, kept as UTF-16 in one buffer; the caret and the other
// end of the selection; how the caret keys move them; and the text that Copy takes. The views draw
// it and tell it, through PaneLayout, where their drawn characters lie.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/results_pane.h"

namespace korvane {

// A place in the pane's text, between two characters. Line runs from 0 to LineCount(): the pane's
// text ends with a line break, and the empty line after it is where the caret stands after a run.
// Column counts UTF-16 code units from the start of the line.
struct TextPosition {
  std::ptrdiff_t Line = 0;
  std::ptrdiff_t Column = 0;

  friend bool operator==(const TextPosition&, const TextPosition&) = default;
  friend bool operator<(const TextPosition& a, const TextPosition& b) {
    return a.Line != b.Line ? a.Line < b.Line : a.Column < b.Column;
  }
};

enum class CaretMotion {
  NextChar,
  PreviousChar,
  NextWord,
  PreviousWord,
  NextLine,
  PreviousLine,
  NextPage,
  PreviousPage,
  StartOfLine,
  EndOfLine,
  StartOfText,
  EndOfText
};

// The caret keys, whatever the toolkit calls them.
enum class CaretKey { Left, Right, Up, Down, PageUp, PageDown, Home, End };

// The motion a caret key stands for in a Windows text control: Ctrl moves by words on Left and
// Right and to the ends of the text on Home and End.
CaretMotion MotionOfKey(CaretKey key, bool control);

// What moving the caret needs to know of the lines as a view draws them.
class PaneLayout {
 public:
  virtual ~PaneLayout() = default;
  // The distance of `position` from the left edge of its line's text, in the view's units.
  virtual double XOf(TextPosition position) const = 0;
  // The column nearest to `x` in `line`.
  virtual std::ptrdiff_t ColumnAt(std::ptrdiff_t line, double x) const = 0;
  // The next and the previous place the caret may stand in `line` from `column`, by characters
  // or by words. ColumnAfter and ColumnBefore below give the toolkit-free answer.
  virtual std::ptrdiff_t NextColumn(std::ptrdiff_t line, std::ptrdiff_t column,
                                    bool word) const = 0;
  virtual std::ptrdiff_t PreviousColumn(std::ptrdiff_t line, std::ptrdiff_t column,
                                        bool word) const = 0;
  // How many lines a page key moves.
  virtual std::ptrdiff_t PageLines() const = 0;
};

// Stepping over a character never splits a surrogate pair; stepping over a word (pane/word_rule.h)
// goes to the start of the next word (past the rest of this one and the blanks after it) or back to
// the start of this or the previous word.
std::ptrdiff_t ColumnAfter(std::u16string_view line, std::ptrdiff_t column, bool word);
std::ptrdiff_t ColumnBefore(std::u16string_view line, std::ptrdiff_t column, bool word);

class PaneModel {
 public:
  void Clear();
  void SetStyle(TextStyle style) { style_ = style; }
  // Appends the line as BytesToUtf16 reads it, in the current style. A character that would
  // start a new line in a text control (a line break, a line or paragraph separator) becomes
  // U+FFFD. A caret at the end of the text with nothing selected follows to the empty line after
  // it; a caret elsewhere, or a selection, stays where the user put it, also while a run's lines
  // keep coming. Returns the line as stored.
  std::u16string_view AddLine(std::string_view bytes);

  // The lines appended since the last Clear, not counting the empty line after the last break.
  std::ptrdiff_t LineCount() const { return static_cast<std::ptrdiff_t>(bold_.size()); }
  // Line `line` (0 <= line <= LineCount()); the empty line after the last break for LineCount().
  std::u16string_view Line(std::ptrdiff_t line) const;
  std::ptrdiff_t LineLength(std::ptrdiff_t line) const;
  // The code units of the lines before `line` (0 <= line <= LineCount()), breaks not counted.
  std::ptrdiff_t UnitsBefore(std::ptrdiff_t line) const {
    return static_cast<std::ptrdiff_t>(starts_[static_cast<std::size_t>(line)]);
  }
  bool IsBold(std::ptrdiff_t line) const;

  // The caret is one end of the selection; nothing is selected when the anchor is the same.
  TextPosition Caret() const { return caret_; }
  // Whether the caret stands at the end of the text with nothing selected: where it follows the
  // lines appended.
  bool CaretAtEnd() const {
    return caret_ == anchor_ && caret_ == TextPosition{LineCount(), 0};
  }
  TextPosition Anchor() const { return anchor_; }
  bool HasSelection() const { return caret_ != anchor_; }
  TextPosition SelectionStart() const { return std::min(caret_, anchor_); }
  TextPosition SelectionEnd() const { return std::max(caret_, anchor_); }
  // Both ends are clamped into the text.
  void Select(TextPosition anchor, TextPosition caret);
  void SelectAll() { Select({}, {LineCount(), 0}); }
  // The line `line` with its break, or the empty last line alone.
  void SelectLine(std::ptrdiff_t line);
  // The run of word characters, blanks or other characters that the character at `position`
  // belongs to (pane/word_rule.h); nothing past the end of a line.
  void SelectWordAt(TextPosition position);
  // The selected text with "\n" between lines; a selection that runs past the end of a line takes
  // its line break too.
  std::u16string SelectedText() const;

  // Moves the caret as `motion` does; `extend` keeps the anchor where it is, otherwise the
  // selection starts afresh at the caret. Up and down keep the caret's distance from the left
  // edge from the first of a series of such moves. Returns the lines a page key turns the page
  // by (the caret keeps its place on the screen), 0 for the other motions.
  std::ptrdiff_t MoveCaret(CaretMotion motion, bool extend, const PaneLayout& layout);

 private:
  TextPosition Clamped(TextPosition position) const;

  // The characters of line i, the lines one after another without breaks, are the positions
  // [starts_[i], starts_[i + 1]) of the text. The text is kept in chunks that are never
  // reallocated, so a report of millions of lines is never copied while it grows; chunk c holds
  // the positions from chunkStarts_[c] on, and no line spans two chunks.
  std::vector<std::u16string> chunks_;
  std::vector<std::size_t> chunkStarts_;
  std::vector<std::size_t> starts_{0};
  std::vector<bool> bold_;
  TextStyle style_ = TextStyle::Plain;

  TextPosition caret_;
  TextPosition anchor_;
  double preferredX_ = -1;  // kept while moving up and down, or -1
};

}  // namespace korvane
