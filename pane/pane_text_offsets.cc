/*
 * Maps between line and column positions and flat offsets that count one break per line, and steps
 * through the text by units. LineStart and PositionOf are the two directions of that mapping, and
 * the rest is built on them. NextBoundary and PreviousBoundary find where units start; Enclosing,
 * Move and MoveRange combine them, so the two must agree on every unit's starts. Offsets passed in
 * are clamped first, and each call asks the model afresh.
 */
#include "pane/pane_text_offsets.h"

#include <algorithm>

namespace korvane {

std::ptrdiff_t PaneTextOffsets::LineStart(std::ptrdiff_t line) const {
  line = std::clamp<std::ptrdiff_t>(line, 0, model_.LineCount());
  return model_.UnitsBefore(line) + line;
}

std::ptrdiff_t PaneTextOffsets::OffsetOf(TextPosition position) const {
  // The line is clamped first because LineLength needs a valid one. A column past the end then
  // lands on the line's break, not in the next line.
  const std::ptrdiff_t line = std::clamp<std::ptrdiff_t>(position.Line, 0, model_.LineCount());
  return LineStart(line) + std::clamp<std::ptrdiff_t>(position.Column, 0, model_.LineLength(line));
}

std::ptrdiff_t PaneTextOffsets::Clamped(std::ptrdiff_t offset) const {
  return std::clamp<std::ptrdiff_t>(offset, 0, Length());
}

TextPosition PaneTextOffsets::PositionOf(std::ptrdiff_t offset) const {
  offset = Clamped(offset);
  // The last line that starts at or before the offset; line starts only grow.
  std::ptrdiff_t low = 0;
  std::ptrdiff_t high = model_.LineCount();
  while (low < high) {
    // Rounding up keeps the search moving: with high = low + 1, rounding down would give middle =
    // low and the loop would never end.
    const std::ptrdiff_t middle = low + (high - low + 1) / 2;
    if (LineStart(middle) <= offset) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  return {low, offset - LineStart(low)};
}

std::u16string PaneTextOffsets::Text(OffsetSpan span) const {
  const std::ptrdiff_t begin = Clamped(span.Begin);
  const std::ptrdiff_t end = Clamped(span.End);
  // A reversed span also ends here, before its negative length could reach reserve.
  if (begin >= end) return {};
  const TextPosition from = PositionOf(begin);
  const TextPosition to = PositionOf(end);
  std::u16string text;
  text.reserve(static_cast<std::size_t>(end - begin));
  for (std::ptrdiff_t line = from.Line; line <= to.Line; ++line) {
    const std::u16string_view whole = model_.Line(line);
    const std::ptrdiff_t first = line == from.Line ? from.Column : 0;
    const std::ptrdiff_t last =
        line == to.Line ? to.Column : static_cast<std::ptrdiff_t>(whole.size());
    text += whole.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first));
    if (line != to.Line) text += u'\n';
  }
  return text;
}

std::ptrdiff_t PaneTextOffsets::NextBoundary(std::ptrdiff_t offset, TextUnit unit) const {
  offset = Clamped(offset);
  const std::ptrdiff_t length = Length();
  if (offset >= length) return length;
  const TextPosition at = PositionOf(offset);
  const std::u16string_view line = model_.Line(at.Line);
  const auto size = static_cast<std::ptrdiff_t>(line.size());
  const std::ptrdiff_t nextLine = LineStart(at.Line + 1);
  switch (unit) {
    case TextUnit::Character:
      return at.Column < size ? LineStart(at.Line) + ColumnAfter(line, at.Column, false) : nextLine;
    // Steps from the start of the line, so an offset inside a word still finds the next word's
    // start. In "ab cd", column 1 leads to column 3, and column 3 leads to the next line.
    case TextUnit::Word: {
      // Words start where the caret's word steps stop; the last word of a line takes its break.
      std::ptrdiff_t column = 0;
      while (column <= at.Column && column < size) column = ColumnAfter(line, column, true);
      return column > at.Column && column < size ? LineStart(at.Line) + column : nextLine;
    }
    case TextUnit::Line:
      return nextLine;
    case TextUnit::Format: {
      std::ptrdiff_t after = at.Line + 1;
      while (after < model_.LineCount() && model_.IsBold(after) == model_.IsBold(at.Line)) ++after;
      return LineStart(after);
    }
    case TextUnit::Document:
      break;
  }
  return length;
}

std::ptrdiff_t PaneTextOffsets::PreviousBoundary(std::ptrdiff_t offset, TextUnit unit) const {
  offset = Clamped(offset);
  if (offset <= 0) return 0;
  TextPosition at = PositionOf(offset);
  std::ptrdiff_t size = model_.LineLength(at.Line);
  if (at.Column == 0) {
    // Just after a line break: the break is the previous line's last character.
    --at.Line;
    size = model_.LineLength(at.Line);
    // One past the line's length marks an offset behind the break, so that a character step back
    // lands on the break itself.
    at.Column = size + 1;
  }
  const std::u16string_view line = model_.Line(at.Line);
  const std::ptrdiff_t start = LineStart(at.Line);
  switch (unit) {
    case TextUnit::Character:
      return start + (at.Column > size ? size : ColumnBefore(line, at.Column, false));
    // Walks the same forward steps as NextBoundary and keeps the last start before the offset. For
    // "ab cd" with its break, offset 6 gives 3 and offset 3 gives 0.
    case TextUnit::Word: {
      const std::ptrdiff_t before = std::min(at.Column, size);
      std::ptrdiff_t last = 0;
      for (std::ptrdiff_t column = 0; (column = ColumnAfter(line, column, true)) < before;) {
        last = column;
      }
      return start + last;
    }
    case TextUnit::Line:
      return start;
    case TextUnit::Format: {
      std::ptrdiff_t first = at.Line;
      while (first > 0 && model_.IsBold(first - 1) == model_.IsBold(at.Line)) --first;
      return LineStart(first);
    }
    case TextUnit::Document:
      break;
  }
  return 0;
}

OffsetSpan PaneTextOffsets::Enclosing(std::ptrdiff_t offset, TextUnit unit) const {
  offset = Clamped(offset);
  const std::ptrdiff_t length = Length();
  if (unit == TextUnit::Document) return {0, length};
  if (offset >= length) return {length, length};
  // No unit starts between the offset and the next start, so the last start before that one is
  // the start of the unit that holds the offset.
  const std::ptrdiff_t end = NextBoundary(offset, unit);
  // For a word at offset 4 in "ab cd" with its break, the next boundary is 6 and the one before
  // that is 3, so the unit is {3, 6}.
  return {PreviousBoundary(end, unit), end};
}

std::ptrdiff_t PaneTextOffsets::Move(std::ptrdiff_t& offset, TextUnit unit,
                                     std::ptrdiff_t count) const {
  offset = Clamped(offset);
  const std::ptrdiff_t length = Length();
  std::ptrdiff_t moved = 0;
  // The sign of count lets at most one of the two loops run. A step from inside a unit to its edge
  // counts as a whole one.
  for (; moved < count && offset < length; ++moved) offset = NextBoundary(offset, unit);
  for (; moved > count && offset > 0; --moved) offset = PreviousBoundary(offset, unit);
  return moved;
}

std::ptrdiff_t PaneTextOffsets::MoveRange(OffsetSpan& span, TextUnit unit,
                                          std::ptrdiff_t count) const {
  span = {Clamped(span.Begin), Clamped(span.End)};
  if (count == 0) return 0;
  // An empty span moves as a bare offset and, unlike a filled one, may reach the end of the text.
  if (span.Begin >= span.End) {
    const std::ptrdiff_t moved = Move(span.Begin, unit, count);
    span.End = span.Begin;
    return moved;
  }
  // Starting from the unit's own start makes each step cover a whole unit, even when the span
  // began in the middle of one.
  std::ptrdiff_t begin = Enclosing(span.Begin, unit).Begin;
  std::ptrdiff_t moved = 0;
  if (count > 0) {
    // Onto the start of a whole unit: never the end of the text, where no unit starts.
    for (std::ptrdiff_t next; moved < count && (next = NextBoundary(begin, unit)) < Length();
         ++moved) {
      begin = next;
    }
  } else {
    moved = Move(begin, unit, count);
  }
  span = {begin, NextBoundary(begin, unit)};
  return moved;
}

std::optional<bool> PaneTextOffsets::BoldOf(OffsetSpan span) const {
  const std::ptrdiff_t begin = Clamped(span.Begin);
  const std::ptrdiff_t end = Clamped(span.End);
  const std::ptrdiff_t first = PositionOf(begin).Line;
  // End is exclusive, so the last character decides: a span that takes a line's break ends at the
  // next line's start without including that line's weight.
  const std::ptrdiff_t last = end > begin ? PositionOf(end - 1).Line : first;
  const bool bold = model_.IsBold(first);
  for (std::ptrdiff_t line = first + 1; line <= last; ++line) {
    if (model_.IsBold(line) != bold) return std::nullopt;
  }
  return bold;
}

}  // namespace korvane
