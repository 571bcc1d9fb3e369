#include "ui/shown_line.h"

#include <algorithm>
#include <vector>

#include <QPainter>

namespace korvane {
namespace {

constexpr char16_t kFirstStrongIsolate = 0x2068;
constexpr char16_t kPopDirectionalIsolate = 0x2069;
constexpr char16_t kZeroWidthSpace = 0x200B;  // invisible, and neutral to the bidi algorithm

bool StartsIsolate(char16_t c) { return c >= 0x2066 && c <= 0x2068; }

// `name` with every isolate mark that has no partner in it made a zero-width space: an
// unpaired closing mark would end the isolate around the name, an unpaired opening one would
// take in the text after the name.
QString BalancedIsolates(QStringView name) {
  QString text = name.toString();
  std::vector<qsizetype> open;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (StartsIsolate(c)) {
      open.push_back(i);
    } else if (c == kPopDirectionalIsolate) {
      if (open.empty()) {
        text[i] = QChar(kZeroWidthSpace);
      } else {
        open.pop_back();
      }
    }
  }
  for (const qsizetype i : open) text[i] = QChar(kZeroWidthSpace);
  return text;
}

}  // namespace

ShownLine::ShownLine(QStringView line, qsizetype start, qsizetype end, qreal x, qreal ascent,
                     const QFont& font, const QTextOption& option, std::optional<NameSpan> name)
    : start_(start), end_(end), x_(x) {
  const QStringView shown = line.sliced(start, end - start);
  QString text;
  if (name) {
    // The part of the name within this stretch; a name cut by the stretch's edges is isolated
    // as far as it goes.
    const auto begin = std::clamp<qsizetype>(static_cast<qsizetype>(name->Begin), start, end);
    const auto finish = std::clamp<qsizetype>(static_cast<qsizetype>(name->End), start, end);
    if (begin < finish) {
      isolateBegin_ = begin - start;
      isolateEnd_ = finish - start;
    }
  }
  if (isolateBegin_ >= 0) {
    text.reserve(shown.size() + 2);
    text += shown.first(isolateBegin_);
    text += QChar(kFirstStrongIsolate);
    text += BalancedIsolates(shown.sliced(isolateBegin_, isolateEnd_ - isolateBegin_));
    text += QChar(kPopDirectionalIsolate);
    text += shown.sliced(isolateEnd_);
  } else {
    text = shown.toString();
  }
  layout_.setText(text);
  layout_.setFont(font);
  QTextOption leftToRight = option;
  leftToRight.setTextDirection(Qt::LeftToRight);
  layout_.setTextOption(leftToRight);
  layout_.setCacheEnabled(true);
  layout_.beginLayout();
  QTextLine row = layout_.createLine();
  layout_.endLayout();
  // Bold and plain lines share one baseline.
  row.setPosition(QPointF(0, ascent - row.ascent()));
}

// Before the isolate's first mark for its first column, after its last mark for its end, so the
// caret at either edge of a name stands beside the text around it.
int ShownLine::ToLayout(qsizetype column) const {
  qsizetype position = column - start_;
  if (isolateBegin_ >= 0) {
    if (position > isolateBegin_) ++position;
    if (position >= isolateEnd_ + 1) ++position;
  }
  return static_cast<int>(position);
}

qsizetype ShownLine::ToColumn(int position) const {
  qsizetype column = position;
  if (isolateBegin_ >= 0) {
    if (position > isolateBegin_) --column;
    if (position > isolateEnd_ + 1) --column;
  }
  return start_ + std::clamp<qsizetype>(column, 0, end_ - start_);
}

qreal ShownLine::XOf(qsizetype column) const {
  return x_ + layout_.lineAt(0).cursorToX(ToLayout(column));
}

qsizetype ShownLine::ColumnAt(qreal x, QTextLine::CursorPosition position) const {
  return ToColumn(layout_.lineAt(0).xToCursor(x - x_, position));
}

qsizetype ShownLine::NextColumn(qsizetype column, QTextLayout::CursorMode mode) const {
  // The isolate's marks are places of their own in the layout; the column moves past them.
  int position = ToLayout(column);
  const int last = layout_.text().size();
  qsizetype next = column;
  while (next == column && position < last) {
    position = layout_.nextCursorPosition(position, mode);
    next = ToColumn(position);
  }
  return next;
}

qsizetype ShownLine::PreviousColumn(qsizetype column, QTextLayout::CursorMode mode) const {
  int position = ToLayout(column);
  qsizetype previous = column;
  while (previous == column && position > 0) {
    position = layout_.previousCursorPosition(position, mode);
    previous = ToColumn(position);
  }
  return previous;
}

void ShownLine::Draw(QPainter& painter, QPointF origin, qsizetype from, qsizetype to,
                     const QTextCharFormat& selected) const {
  QList<QTextLayout::FormatRange> selections;
  from = std::max(from, start_);
  to = std::min(to, end_);
  if (to > from) {
    const int begin = ToLayout(from);
    selections.append({begin, ToLayout(to) - begin, selected});
  }
  layout_.draw(&painter, origin + QPointF(x_, 0), selections);
}

void ShownLine::DrawCursor(QPainter& painter, QPointF origin, qsizetype column) const {
  layout_.drawCursor(&painter, origin + QPointF(x_, 0), ToLayout(column));
}

}  // namespace korvane
