// PaneScroll: how far the results pane scrolls and where it scrolls to keep the caret in view, in
// any toolkit's pixels. The views keep the scroll position (the Qt pane in its scroll bars, the
// Win32 pane in its own fields) and ask here for the ranges and for the position that shows the
// caret; the pane's text is the lines appended plus the empty line after the last break.
#pragma once

#include <cstddef>

#include "pane/pane_model.h"

namespace korvane {

// Which part of the text is in view: the line at the top and how far the text is scrolled to the
// left, in pixels.
struct ScrollPosition {
  std::ptrdiff_t FirstLine = 0;
  double Left = 0;

  friend bool operator==(const ScrollPosition&, const ScrollPosition&) = default;
};

class PaneScroll {
 public:
  // `margin` lies between the frame and the text on every side, as text controls leave it; a
  // line is `lineHeight` pixels high (at least 1). Both change with the font.
  void SetMetrics(int margin, int lineHeight);
  int Margin() const { return margin_; }

  // The widest line as far as measured. NoteWidth returns true when `width` is wider, so that the
  // view widens its horizontal range; ForgetWidths starts afresh (after Clear or a new font).
  bool NoteWidth(double width);
  void ForgetWidths() { widest_ = 0; }
  double Widest() const { return widest_; }

  // The whole lines a text area `height` pixels high shows below the top margin; at least 1.
  int PageLines(int height) const;
  // The last line that may stand at the top of a text area `height` pixels high over
  // `lineCount` appended lines: the view scrolls no further than the empty last line.
  std::ptrdiff_t LastFirstLine(std::ptrdiff_t lineCount, int height) const;
  // The last line a text area `height` pixels high draws, whole or in part, with `firstLine` at
  // the top, over `lineCount` appended lines (the empty line after them may be drawn).
  std::ptrdiff_t LastDrawnLine(std::ptrdiff_t firstLine, std::ptrdiff_t lineCount,
                               int height) const;
  // Whether the view, with `firstLine` at the top of a text area `height` pixels high over
  // `lineCount` appended lines, draws `line` (whole or in part).
  bool Shows(std::ptrdiff_t line, std::ptrdiff_t firstLine, std::ptrdiff_t lineCount,
             int height) const {
    return line >= firstLine && line <= LastDrawnLine(firstLine, lineCount, height);
  }
  // Whether lines about to be appended to `model` take the view along with them, as the caret
  // goes along by itself (PaneModel::AddLine): only while the caret stands at the end with
  // nothing selected and its line is in view. Once the user scrolled away or selected, the view
  // stays where they put it, also while a run's lines keep coming.
  bool FollowsAppendedLines(const PaneModel& model, std::ptrdiff_t firstLine, int height) const {
    return model.CaretAtEnd() && Shows(model.Caret().Line, firstLine, model.LineCount(), height);
  }
  // Where the row of `line` begins, in pixels from the top of the text area, with `firstLine` at
  // the top.
  int TopOf(std::ptrdiff_t line, std::ptrdiff_t firstLine) const;
  // The line whose row holds `y` pixels from the top of the text area, with `firstLine` at the top;
  // above the first line or below the last, the nearest (0 to `lineCount`).
  std::ptrdiff_t LineAt(double y, std::ptrdiff_t firstLine, std::ptrdiff_t lineCount) const;
  // The width the text takes: the widest line, the margins on both sides and room for the caret
  // after the widest line's last character.
  double ContentWidth() const;
  // How far a text area `width` pixels wide scrolls to the left at most.
  double LastLeft(double width) const;

  // The position nearest to `from` at which the caret, standing in line `caretLine` at `caretX`
  // pixels from the line's start, is in view in a text area `width` by `height` pixels, with a
  // margin's room on either side. Within the ranges above once the caret's line has been noted.
  ScrollPosition ShowingCaret(ScrollPosition from, std::ptrdiff_t caretLine, double caretX,
                              double width, int height) const;

 private:
  int margin_ = 4;
  int lineHeight_ = 1;
  double widest_ = 0;
};

}  // namespace korvane
