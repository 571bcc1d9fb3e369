// ShownLine: a line of the results pane, or a stretch of a very long one, laid out for drawing.
// The layout runs left to right whatever the line holds, and the file name or block id in it is
// set apart as a bidi isolate (between U+2068 and U+2069), so that right-to-left text or a bidi
// control in a name reorders the name alone, never the number, the dash or the outcome word.
// The two isolate marks exist only in the layout: positions come and go as columns of the line.
#pragma once

#include <optional>

#include <QList>
#include <QStringView>
#include <QTextLayout>

#include "report/report_names.h"

class QPainter;

namespace korvane {

class ShownLine {
 public:
  // Lays out columns [start, end) of `line` in `font`, for a left edge `x` pixels from where the
  // line starts and a baseline `ascent` pixels below its top. `name` is the part of the whole
  // line to isolate, in its columns.
  ShownLine(QStringView line, qsizetype start, qsizetype end, qreal x, qreal ascent,
            const QFont& font, const QTextOption& option, std::optional<NameSpan> name);
  ShownLine(const ShownLine&) = delete;
  ShownLine& operator=(const ShownLine&) = delete;

  qsizetype Start() const { return start_; }
  qsizetype End() const { return end_; }
  qreal X() const { return x_; }
  // The width of the columns laid out.
  qreal Width() const { return layout_.lineAt(0).naturalTextWidth(); }
  QFont Font() const { return layout_.font(); }

  // Pixels from the line's start to the place before `column` (Start() <= column <= End()).
  qreal XOf(qsizetype column) const;
  // The column nearest to `x` (pixels from the line's start), between Start() and End().
  qsizetype ColumnAt(qreal x, QTextLine::CursorPosition position) const;
  // The column of the next or previous place the caret can stand, moving by characters or words;
  // End() or Start() at the most.
  qsizetype NextColumn(qsizetype column, QTextLayout::CursorMode mode) const;
  qsizetype PreviousColumn(qsizetype column, QTextLayout::CursorMode mode) const;

  // Draws the stretch with the line's start at `origin`, columns [from, to) with `selected`.
  void Draw(QPainter& painter, QPointF origin, qsizetype from, qsizetype to,
            const QTextCharFormat& selected) const;
  void DrawCursor(QPainter& painter, QPointF origin, qsizetype column) const;

 private:
  int ToLayout(qsizetype column) const;
  qsizetype ToColumn(int position) const;

  QTextLayout layout_;
  const qsizetype start_;
  const qsizetype end_;
  const qreal x_;
  // The isolated part, in columns from start_; none when both are -1.
  qsizetype isolateBegin_ = -1;
  qsizetype isolateEnd_ = -1;
};

}  // namespace korvane
