/*
 * Converts between line numbers, pixels and scroll positions. The margin and line height from
 * SetMetrics drive the vertical arithmetic, and the widest width collected by NoteWidth sets the
 * horizontal range. ShowingCaret draws on the margin and page size to adjust a position passed in
 * by value, so the caller has to store the result.
 */
#include "pane/pane_scroll.h"

#include <algorithm>
#include <cmath>

namespace korvane {

void PaneScroll::SetMetrics(int margin, int lineHeight) {
  margin_ = margin;
  lineHeight_ = std::max(1, lineHeight);
}

bool PaneScroll::NoteWidth(double width) {
  if (width <= widest_) return false;
  widest_ = width;
  return true;
}

int PaneScroll::PageLines(int height) const {
  return std::max(1, (height - margin_) / lineHeight_);
}

std::ptrdiff_t PaneScroll::LastFirstLine(std::ptrdiff_t lineCount, int height) const {
  // One more line than appended: the empty one after the last break.
  return std::max<std::ptrdiff_t>(0, lineCount + 1 - PageLines(height));
}

std::ptrdiff_t PaneScroll::LastDrawnLine(std::ptrdiff_t firstLine, std::ptrdiff_t lineCount,
                                         int height) const {
  return std::min<std::ptrdiff_t>(lineCount, firstLine + (height - margin_) / lineHeight_);
}

int PaneScroll::TopOf(std::ptrdiff_t line, std::ptrdiff_t firstLine) const {
  return margin_ + static_cast<int>(line - firstLine) * lineHeight_;
}

std::ptrdiff_t PaneScroll::LineAt(double y, std::ptrdiff_t firstLine,
                                  std::ptrdiff_t lineCount) const {
  // Floor, unlike a plain cast, rounds a y inside the top margin down to row -1, the line above
  // firstLine.
  const double row = std::floor((y - margin_) / lineHeight_);
  return std::clamp<std::ptrdiff_t>(firstLine + static_cast<std::ptrdiff_t>(row), 0, lineCount);
}

double PaneScroll::ContentWidth() const { return std::ceil(widest_) + 2 * margin_ + 1; }

double PaneScroll::LastLeft(double width) const { return std::max(0.0, ContentWidth() - width); }

ScrollPosition PaneScroll::ShowingCaret(ScrollPosition from, std::ptrdiff_t caretLine,
                                        double caretX, double width, int height) const {
  const int page = PageLines(height);
  if (caretLine < from.FirstLine) {
    from.FirstLine = caretLine;
  } else if (caretLine >= from.FirstLine + page) {
    from.FirstLine = caretLine - page + 1;
  }
  // The caret is a pixel wide; the margin stays in view beside it.
  const double x = margin_ + caretX;
  if (x < from.Left + margin_) {
    from.Left = std::floor(x) - margin_;
  } else if (x + 1 + margin_ > from.Left + width) {
    // With margin 4, caretX 200 and width 100, Left becomes 204 + 1 + 4 - 100 = 109, which equals
    // LastLeft for a widest line of 200.
    from.Left = std::ceil(x) + 1 + margin_ - width;
  }
  return from;
}

}  // namespace korvane
