// The pane's text as assistive technology reads it, the same in every view: one run of UTF-16 code
// units, every line followed by "\n", so a report of three lines reads "a\nb\nc\n" and the caret
// after a run stands at its very end. Offsets count code units from the start of the first line.
// Also the units a reader moves by: characters (never half a surrogate pair), words as the caret
// steps over them, lines with their breaks, runs of lines of one weight, and the whole text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "pane/pane_model.h"

namespace korvane {

enum class TextUnit { Character, Format, Word, Line, Document };

// The characters [Begin, End) of the pane's text.
struct OffsetSpan {
  std::ptrdiff_t Begin = 0;
  std::ptrdiff_t End = 0;

  friend bool operator==(const OffsetSpan&, const OffsetSpan&) = default;
};

// A view of the model's text as it is now: nothing is cached, so offsets taken before a Clear
// simply clamp to the text that follows it.
class PaneTextOffsets {
 public:
  explicit PaneTextOffsets(const PaneModel& model) : model_(model) {}

  std::ptrdiff_t Length() const { return LineStart(model_.LineCount()); }
  // Where line `line` starts, the line clamped to 0..LineCount(): the end of the text past it.
  std::ptrdiff_t LineStart(std::ptrdiff_t line) const;
  std::ptrdiff_t OffsetOf(TextPosition position) const;
  // The position of `offset`, clamped into the text; the offset of a line break is the end of its
  // line.
  TextPosition PositionOf(std::ptrdiff_t offset) const;
  std::ptrdiff_t Clamped(std::ptrdiff_t offset) const;
  // The characters of `span`, clamped into the text.
  std::u16string Text(OffsetSpan span) const;

  // The nearest place after (before) `offset` where a unit starts; Length() (0) at the ends.
  std::ptrdiff_t NextBoundary(std::ptrdiff_t offset, TextUnit unit) const;
  std::ptrdiff_t PreviousBoundary(std::ptrdiff_t offset, TextUnit unit) const;
  // The unit that the character at `offset` belongs to; at the end of the text, where no character
  // is, an empty span there (the whole text for TextUnit::Document).
  OffsetSpan Enclosing(std::ptrdiff_t offset, TextUnit unit) const;
  // Moves `offset` over `count` units, forward or backward, stopping at the ends of the text.
  // Returns the units moved, negative backward.
  std::ptrdiff_t Move(std::ptrdiff_t& offset, TextUnit unit, std::ptrdiff_t count) const;
  // Moves a range as a reader's text range moves: an empty one stays empty at its new place; any
  // other becomes the unit `count` units from the one it starts in, never the empty end of the
  // text. Returns the units moved.
  std::ptrdiff_t MoveRange(OffsetSpan& span, TextUnit unit, std::ptrdiff_t count) const;

  // Whether the characters of `span` are bold, or nothing when some are and some not. An empty
  // span takes the character after it; the end of the text is plain.
  std::optional<bool> BoldOf(OffsetSpan span) const;

 private:
  const PaneModel& model_;
};

}  // namespace korvane
