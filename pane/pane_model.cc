/*
 * Holds the pane's lines as UTF-16 in large chunks, with a caret and an anchor over them. AddLine
 * appends to the last chunk and records offsets that run on across chunks; Line uses them to find
 * a line again. Key motions go through MoveCaret, which asks the layout for columns and ends in
 * Select, where positions are clamped. A position may also stand on line LineCount(), the empty
 * place after the last line.
 */
#include "pane/pane_model.h"

#include <algorithm>

#include "report/byte_text.h"
#include "pane/word_rule.h"

namespace korvane {
namespace {

// Characters on which a text control would start a new line.
bool BreaksLine(char16_t c) {
  switch (c) {
    case u'\n':
    case u'\r':
    case 0x2028:  // line separator
    case 0x2029:  // paragraph separator
    case 0xFDD0:  // frame markers of some text engines
    case 0xFDD1:
      return true;
    default:
      return false;
  }
}

// Code units per chunk of text: 2 MB, a few hundred thousand report lines.
constexpr std::size_t kChunkSize = std::size_t{1} << 20;

// A character outside the 16-bit range takes two code units, high then low; the column functions
// test for both so as not to stop between them.
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

}  // namespace

// Control changes the meaning of Left, Right, Home and End; the other keys ignore it.
CaretMotion MotionOfKey(CaretKey key, bool control) {
  switch (key) {
    case CaretKey::Left:
      return control ? CaretMotion::PreviousWord : CaretMotion::PreviousChar;
    case CaretKey::Right:
      return control ? CaretMotion::NextWord : CaretMotion::NextChar;
    case CaretKey::Up:
      return CaretMotion::PreviousLine;
    case CaretKey::Down:
      return CaretMotion::NextLine;
    case CaretKey::PageUp:
      return CaretMotion::PreviousPage;
    case CaretKey::PageDown:
      return CaretMotion::NextPage;
    case CaretKey::Home:
      return control ? CaretMotion::StartOfText : CaretMotion::StartOfLine;
    case CaretKey::End:
      return control ? CaretMotion::EndOfText : CaretMotion::EndOfLine;
  }
  return CaretMotion::NextChar;
}

// A word step passes the run of one class, then the spaces after it: in "ab  cd", column 0 goes to
// 4. From within spaces it passes just those. The column must not be negative, as it indexes the
// line unchecked.
std::ptrdiff_t ColumnAfter(std::u16string_view line, std::ptrdiff_t column, bool word) {
  const auto size = static_cast<std::ptrdiff_t>(line.size());
  if (column >= size) return size;
  if (!word) {
    return column + 1 < size && IsHighSurrogate(line[column]) && IsLowSurrogate(line[column + 1])
               ? column + 2
               : column + 1;
  }
  const CharClass kind = ClassOf(line[column]);
  if (kind != CharClass::Space) {
    while (column < size && ClassOf(line[column]) == kind) ++column;
  }
  while (column < size && ClassOf(line[column]) == CharClass::Space) ++column;
  return column;
}

// The mirror of ColumnAfter skips spaces first, then the run before them, so it lands on a word's
// start: in "ab  cd", column 4 goes to 0.
std::ptrdiff_t ColumnBefore(std::u16string_view line, std::ptrdiff_t column, bool word) {
  column = std::min(column, static_cast<std::ptrdiff_t>(line.size()));
  if (column <= 0) return 0;
  if (!word) {
    return column >= 2 && IsLowSurrogate(line[column - 1]) && IsHighSurrogate(line[column - 2])
               ? column - 2
               : column - 1;
  }
  while (column > 0 && ClassOf(line[column - 1]) == CharClass::Space) --column;
  if (column == 0) return 0;
  const CharClass kind = ClassOf(line[column - 1]);
  while (column > 0 && ClassOf(line[column - 1]) == kind) --column;
  return column;
}

void PaneModel::Clear() {
  // Swapping with temporaries gives the memory back, which clear() need not do. starts_ keeps its
  // leading 0, since AddLine reads starts_.back() even when there are no lines.
  std::vector<std::u16string>().swap(chunks_);
  std::vector<std::size_t>().swap(chunkStarts_);
  std::vector<std::size_t>{0}.swap(starts_);
  std::vector<bool>().swap(bold_);
  caret_ = anchor_ = {};
  preferredX_ = -1;
}

std::u16string_view PaneModel::AddLine(std::string_view bytes) {
  // Asked before the line is added, because adding it moves the end of the text.
  const bool follow = CaretAtEnd();
  // A byte never becomes more than one code unit: room for the bytes is room for the line.
  if (chunks_.empty() || chunks_.back().capacity() - chunks_.back().size() < bytes.size()) {
    // A line lies whole in one chunk. If 576 units are free and 1000 bytes come, a new chunk
    // opens, and the unused room is not counted in the offsets. Appending within reserved room
    // does not reallocate, so views of earlier lines in the chunk stay valid.
    chunkStarts_.push_back(starts_.back());
    chunks_.emplace_back().reserve(std::max(kChunkSize, bytes.size()));
  }
  std::u16string& chunk = chunks_.back();
  const std::size_t start = chunk.size();
  AppendBytesAsUtf16(bytes, chunk);
  for (std::size_t i = start; i < chunk.size(); ++i) {
    // Replaced one for one, so the length holds and a line stays a single line in a text control.
    if (BreaksLine(chunk[i])) chunk[i] = u'\uFFFD';
  }
  // starts_ has one entry more than there are lines, so a line's length is the next start minus
  // its own.
  starts_.push_back(starts_.back() + (chunk.size() - start));
  bold_.push_back(style_ == TextStyle::Bold);
  if (follow) {
    caret_ = anchor_ = {LineCount(), 0};
    preferredX_ = -1;
  }
  return std::u16string_view(chunk).substr(start);
}

std::ptrdiff_t PaneModel::LineLength(std::ptrdiff_t line) const {
  return line >= 0 && line < LineCount()
             ? static_cast<std::ptrdiff_t>(starts_[line + 1] - starts_[line])
             : 0;
}

std::u16string_view PaneModel::Line(std::ptrdiff_t line) const {
  if (line < 0 || line >= LineCount() || LineLength(line) == 0) return {};
  const std::size_t start = starts_[line];
  // Finds the last chunk starting at or before the line: with chunk starts 0 and 1048000, start
  // 1048500 is unit 500 of the second. If two chunks share a start, the earlier holds only empty
  // lines, and the later one is rightly taken.
  const auto chunk = std::upper_bound(chunkStarts_.begin(), chunkStarts_.end(), start) - 1;
  return std::u16string_view(chunks_[chunk - chunkStarts_.begin()])
      .substr(start - *chunk, LineLength(line));
}

bool PaneModel::IsBold(std::ptrdiff_t line) const {
  return line >= 0 && line < LineCount() && bold_[line];
}

TextPosition PaneModel::Clamped(TextPosition position) const {
  position.Line = std::clamp<std::ptrdiff_t>(position.Line, 0, LineCount());
  // The line is clamped first, since its length bounds the column.
  position.Column = std::clamp<std::ptrdiff_t>(position.Column, 0, LineLength(position.Line));
  return position;
}

void PaneModel::Select(TextPosition anchor, TextPosition caret) {
  anchor_ = Clamped(anchor);
  caret_ = Clamped(caret);
  preferredX_ = -1;
}

void PaneModel::SelectLine(std::ptrdiff_t line) {
  // The caret goes to the start of the next line, so the selection includes the line break.
  Select({line, 0}, line < LineCount() ? TextPosition{line + 1, 0} : TextPosition{line, 0});
}

void PaneModel::SelectWordAt(TextPosition position) {
  position = Clamped(position);
  const TextSpan word = WordAt(Line(position.Line), position.Column);
  Select({position.Line, word.Begin}, {position.Line, word.End});
}

std::u16string PaneModel::SelectedText() const {
  const TextPosition from = SelectionStart();
  const TextPosition to = SelectionEnd();
  if (from.Line == to.Line)
    return std::u16string(Line(from.Line).substr(from.Column, to.Column - from.Column));
  std::u16string text;
  // An estimate that leaves out the part taken from the last line; the string grows if that does
  // not fit.
  text.reserve(starts_[std::min(to.Line, LineCount())] - starts_[from.Line] +
               static_cast<std::size_t>(to.Line - from.Line));
  text += Line(from.Line).substr(from.Column);
  for (std::ptrdiff_t line = from.Line + 1; line < to.Line; ++line) {
    text += u'\n';
    text += Line(line);
  }
  text += u'\n';
  text += Line(to.Line).substr(0, to.Column);
  return text;
}

// Returns the signed page step for page motions, even if the caret stopped short at an end of the
// text, and 0 for the others.
std::ptrdiff_t PaneModel::MoveCaret(CaretMotion motion, bool extend, const PaneLayout& layout) {
  const TextPosition from = SelectionStart();
  const TextPosition to = SelectionEnd();
  TextPosition caret = caret_;
  const std::ptrdiff_t length = LineLength(caret.Line);
  std::ptrdiff_t lineStep = 0;
  switch (motion) {
    case CaretMotion::NextChar:
    case CaretMotion::NextWord:
      // Without extending, a character step collapses the selection to its edge, while a word step
      // moves on from the caret.
      if (!extend && HasSelection() && motion == CaretMotion::NextChar) {
        caret = to;
      } else if (caret.Column < length) {
        caret.Column = layout.NextColumn(caret.Line, caret.Column, motion == CaretMotion::NextWord);
      } else if (caret.Line < LineCount()) {
        caret = {caret.Line + 1, 0};
      }
      break;
    case CaretMotion::PreviousChar:
    case CaretMotion::PreviousWord:
      if (!extend && HasSelection() && motion == CaretMotion::PreviousChar) {
        caret = from;
      } else if (caret.Column > 0) {
        caret.Column =
            layout.PreviousColumn(caret.Line, caret.Column, motion == CaretMotion::PreviousWord);
      } else if (caret.Line > 0) {
        caret = {caret.Line - 1, LineLength(caret.Line - 1)};
      }
      break;
    case CaretMotion::NextLine:
      lineStep = 1;
      break;
    case CaretMotion::PreviousLine:
      lineStep = -1;
      break;
    case CaretMotion::NextPage:
      lineStep = layout.PageLines();
      break;
    case CaretMotion::PreviousPage:
      lineStep = -layout.PageLines();
      break;
    case CaretMotion::StartOfLine:
      caret.Column = 0;
      break;
    case CaretMotion::EndOfLine:
      caret.Column = length;
      break;
    case CaretMotion::StartOfText:
      caret = {};
      break;
    case CaretMotion::EndOfText:
      caret = {LineCount(), 0};
      break;
  }
  double preferredX = -1;
  if (lineStep != 0) {
    // Repeated vertical steps aim at the first x: from x 200 through a line that ends at 40, the
    // next step aims at 200 again.
    preferredX = preferredX_ >= 0 ? preferredX_ : layout.XOf(caret_);
    caret.Line = std::clamp<std::ptrdiff_t>(caret.Line + lineStep, 0, LineCount());
    caret.Column = layout.ColumnAt(caret.Line, preferredX);
  }
  Select(extend ? anchor_ : caret, caret);
  // Must follow Select, which resets preferredX_; motions that are not vertical store -1 here.
  preferredX_ = preferredX;
  return motion == CaretMotion::NextPage || motion == CaretMotion::PreviousPage ? lineStep : 0;
}

}  // namespace korvane
