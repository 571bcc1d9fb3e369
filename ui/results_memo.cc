#include "ui/results_memo.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QTextLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "report/report_names.h"
#include "ui/appearance.h"
#include "ui/byte_text.h"
#include "ui/results_memo_accessible.h"
#include "ui/shown_line.h"

namespace korvane {
namespace {

// The space between the frame and the text, as text controls leave it.
constexpr int kMargin = 4;
// Laid-out lines kept for repainting and clicks; a screenful is some tens.
constexpr std::size_t kCachedLayouts = 1024;
constexpr int kAutoScrollInterval = 50;  // ms between steps while a drag is held past an edge
constexpr qreal kTabStop = 80;           // pixels between tab stops, as in Qt's text controls
// A line longer than this is laid out a stretch at a time: whole, it would take long to lay out
// at every repaint and could outgrow the coordinates of Qt's text layout.
constexpr qsizetype kLongLine = 8192;
// Stretches start near multiples of this many characters; one laid out spans about four.
constexpr qsizetype kStretch = 2048;
// The most units the horizontal bar counts; a wider text scrolls by more than a pixel a unit.
constexpr qreal kMostScrollUnits = 1 << 30;

bool IsEnter(const QKeyEvent& event) {
  return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

QTextOption LineOption() {
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  option.setTabStopDistance(kTabStop);
  return option;
}

}  // namespace

// The width of a line from the advances of its characters, looked up in a table per font: cheap
// enough for every appended line. Laid out, a line may come out a little different (kerning,
// shaping), which is why a line is measured exactly again once it is shown.
class ResultsMemo::WidthEstimate {
 public:
  WidthEstimate(const QFont& plain, const QFont& bold) : plain_(plain), bold_(bold) {}

  // The width of `text` set after `from` pixels of its line (tab stops count from the line's
  // start), plus `from`.
  qreal Of(QStringView text, bool bold, qreal from = 0) {
    Font& font = bold ? bold_ : plain_;
    qreal width = from;
    for (qsizetype i = 0; i < text.size(); ++i) {
      const char16_t c = text[i].unicode();
      if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
          QChar::isLowSurrogate(text[i + 1].unicode())) {
        width += font.Metrics.horizontalAdvance(text.mid(i, 2).toString());
        ++i;
        continue;
      }
      if (c == u'\t') {
        width = (std::floor(width / kTabStop) + 1) * kTabStop;
        continue;
      }
      float& advance = font.Advances[c];
      if (advance < 0) advance = static_cast<float>(font.Metrics.horizontalAdvance(QChar(c)));
      width += advance;
    }
    return width;
  }

 private:
  struct Font {
    explicit Font(const QFont& font) : Metrics(font) { Advances.fill(-1); }
    QFontMetricsF Metrics;
    std::array<float, 0x10000> Advances;  // -1 until first asked for
  };
  Font plain_;
  Font bold_;
};

ResultsMemo::ResultsMemo(QWidget* parent) : QAbstractScrollArea(parent) {
  InstallResultsMemoAccessibility();
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  viewport()->setCursor(Qt::IBeamCursor);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // A bar with nothing to scroll stays in place but is shown disabled.
  for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
    bar->setEnabled(bar->maximum() > bar->minimum());
    connect(bar, &QScrollBar::rangeChanged, bar,
            [bar](int minimum, int maximum) { bar->setEnabled(maximum > minimum); });
  }
  verticalScrollBar()->setSingleStep(1);  // the vertical bar counts lines

  QPalette colours = palette();
  colours.setColor(QPalette::Base, MenuColour());
  colours.setColor(QPalette::Text, colours.color(QPalette::WindowText));
  // The selection stays as visible when the pane loses the focus as while it has it.
  for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
    colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
  }
  setPalette(colours);
  setFont(DesignFont());
  ReadFontMetrics();
  UpdateScrollBars();
}

ResultsMemo::~ResultsMemo() = default;

void ResultsMemo::Clear() {
  model_.Clear();
  layouts_.clear();
  stretchStarts_.clear();
  scroll_.ForgetWidths();
  selectingByMouse_ = false;
  linesAdded_ = false;
  UpdateScrollBars();
  viewport()->update();
}

void ResultsMemo::SetStyle(TextStyle style) { model_.SetStyle(style); }

void ResultsMemo::AddLine(const std::string& line) {
  // The new line takes the place of the empty line after the last break, laid out as such.
  layouts_.erase(LineCount());
  if (!linesAdded_) {
    followEnd_ = scroll_.FollowsAppendedLines(model_, verticalScrollBar()->value(),
                                              viewport()->height());
  }
  const std::u16string_view added = model_.AddLine(line);
  scroll_.NoteWidth(widths_->Of(QStringView(added), model_.IsBold(LineCount() - 1)));
  linesAdded_ = true;
  if (!flushPosted_) {
    flushPosted_ = true;
    QMetaObject::invokeMethod(this, &ResultsMemo::Flush, Qt::QueuedConnection);
  }
}

void ResultsMemo::MoveToTop() {
  Flush();
  SetSelection({}, {});
  horizontalScrollBar()->setValue(0);
  verticalScrollBar()->setValue(0);
}

void ResultsMemo::Flush() {
  flushPosted_ = false;
  if (!linesAdded_) return;
  linesAdded_ = false;
  UpdateScrollBars();
  if (followEnd_) EnsureCaretVisible();
  viewport()->update();
}

void ResultsMemo::SetBusy(bool busy) {
  viewport()->setCursor(busy ? Qt::BusyCursor : Qt::IBeamCursor);
}

QStringView ResultsMemo::LineView(qsizetype line) const {
  if (line >= LineCount()) return {};
  return QStringView(model_.Line(line));
}

QString ResultsMemo::LineText(qsizetype line) const { return LineView(line).toString(); }

bool ResultsMemo::IsBold(qsizetype line) const { return model_.IsBold(line); }

QString ResultsMemo::SelectedText() const {
  return QString::fromStdU16String(model_.SelectedText());
}

void ResultsMemo::SelectAll() { SetSelection({}, {LineCount(), 0}); }

void ResultsMemo::Copy() const {
  if (HasSelection()) QGuiApplication::clipboard()->setText(SelectedText());
}

TextPosition ResultsMemo::PositionAt(QPointF point) const {
  const qsizetype line = scroll_.LineAt(point.y(), verticalScrollBar()->value(), LineCount());
  const qreal x = point.x() - kMargin + HorizontalOffset();
  return {line, ColumnAtX(line, x, QTextLine::CursorBetweenCharacters)};
}

const ShownLine& ResultsMemo::ShownAt(qsizetype line, qsizetype column) const {
  const qsizetype length = LineLength(line);
  const auto found = layouts_.find(line);
  if (found != layouts_.end()) {
    const ShownLine& cached = *found->second;
    // A stretch serves while it holds some way on both sides of the column.
    if (length <= kLongLine || (column - cached.Start() >= std::min(column, kStretch / 2) &&
                                cached.End() - column >= std::min(length - column, kStretch))) {
      return cached;
    }
  }
  if (found == layouts_.end() && layouts_.size() >= kCachedLayouts) layouts_.clear();
  const QStringView text = LineView(line);
  const bool bold = IsBold(line);
  qsizetype start = 0;
  qsizetype end = length;
  qreal x = 0;
  if (length > kLongLine) {
    const qsizetype stretch = std::clamp<qsizetype>(column, 0, length) / kStretch;
    start = std::max<qsizetype>(0, stretch - 1) * kStretch;
    end = std::min(length, (stretch + 3) * kStretch);
    // A stretch never parts the two halves of a surrogate pair.
    if (start > 0 && text[start].isLowSurrogate()) --start;
    if (end < length && text[end].isLowSurrogate()) ++end;
    const qsizetype from = start / kStretch * kStretch;
    x = widths_->Of(text.sliced(from, start - from), bold, StretchStarts(line)[from / kStretch]);
  }
  auto shown = std::make_unique<ShownLine>(
      text, start, end, x, ascent_, bold ? boldFont_ : font(), LineOption(),
      FindReportName(std::u16string_view(text.utf16(), static_cast<std::size_t>(text.size()))));
  std::unique_ptr<ShownLine>& slot = layouts_[line];
  slot = std::move(shown);
  return *slot;
}

const ShownLine& ResultsMemo::ShownAtX(qsizetype line, qreal x) const {
  if (LineLength(line) <= kLongLine) return ShownAt(line, 0);
  const std::vector<qreal>& starts = StretchStarts(line);
  const auto after = std::upper_bound(starts.begin(), starts.end(), x);
  const qsizetype stretch = std::max<qsizetype>(0, after - starts.begin() - 1);
  return ShownAt(line, stretch * kStretch);
}

qsizetype ResultsMemo::ColumnAtX(qsizetype line, qreal x,
                                 QTextLine::CursorPosition position) const {
  return ShownAtX(line, x).ColumnAt(x, position);
}

const std::vector<qreal>& ResultsMemo::StretchStarts(qsizetype line) const {
  std::vector<qreal>& starts = stretchStarts_[line];
  if (!starts.empty()) return starts;
  const QStringView text = LineView(line);
  starts.push_back(0);
  for (qsizetype from = kStretch; from <= text.size(); from += kStretch) {
    starts.push_back(
        widths_->Of(text.sliced(from - kStretch, kStretch), IsBold(line), starts.back()));
  }
  return starts;
}

qreal ResultsMemo::HorizontalOffset() const {
  return horizontalScrollBar()->value() * horizontalUnit_;
}

void ResultsMemo::SetHorizontalOffset(qreal pixels) {
  horizontalScrollBar()->setValue(static_cast<int>(std::llround(pixels / horizontalUnit_)));
}

int ResultsMemo::FullyVisibleLines() const { return scroll_.PageLines(viewport()->height()); }

qreal ResultsMemo::CaretX() const { return XOf(model_.Caret()); }

void ResultsMemo::ReadFontMetrics() {
  boldFont_ = font();
  boldFont_.setBold(true);
  const QFontMetrics plain(font());
  const QFontMetrics bold(boldFont_);
  lineHeight_ = std::max({1, plain.lineSpacing(), bold.lineSpacing()});
  ascent_ = std::max(plain.ascent(), bold.ascent());
  scroll_.SetMetrics(kMargin, lineHeight_);
  widths_ = std::make_unique<WidthEstimate>(font(), boldFont_);
  layouts_.clear();
  stretchStarts_.clear();
  scroll_.ForgetWidths();
  for (qsizetype line = 0; line < LineCount(); ++line) {
    scroll_.NoteWidth(widths_->Of(LineView(line), model_.IsBold(line)));
  }
}

void ResultsMemo::UpdateScrollBars() {
  const int page = FullyVisibleLines();
  QScrollBar* vertical = verticalScrollBar();
  vertical->setRange(0, static_cast<int>(scroll_.LastFirstLine(LineCount(), viewport()->height())));
  vertical->setPageStep(page);

  const int width = viewport()->width();
  horizontalUnit_ = std::max<qreal>(1, std::ceil(scroll_.ContentWidth() / kMostScrollUnits));
  QScrollBar* horizontal = horizontalScrollBar();
  horizontal->setRange(0, static_cast<int>(std::ceil(scroll_.LastLeft(width) / horizontalUnit_)));
  horizontal->setPageStep(std::max(1, static_cast<int>(width / horizontalUnit_)));
  horizontal->setSingleStep(
      std::max(1, static_cast<int>(QFontMetrics(font()).averageCharWidth() * 2 / horizontalUnit_)));
}

void ResultsMemo::NoteExactWidth(qsizetype line, const ShownLine& shown) {
  if (shown.End() < LineLength(line)) return;
  if (scroll_.NoteWidth(shown.X() + shown.Width())) UpdateScrollBars();
}

void ResultsMemo::EnsureCaretVisible() {
  const TextPosition caret = model_.Caret();
  // Laid out, the caret's line may turn out wider than estimated: the range grows first.
  NoteExactWidth(caret.Line, ShownAt(caret.Line, caret.Column));
  const ScrollPosition shown =
      scroll_.ShowingCaret({verticalScrollBar()->value(), HorizontalOffset()}, caret.Line, CaretX(),
                           viewport()->width(), viewport()->height());
  verticalScrollBar()->setValue(static_cast<int>(shown.FirstLine));
  if (shown.Left != HorizontalOffset()) SetHorizontalOffset(shown.Left);
}

void ResultsMemo::SetSelection(TextPosition anchor, TextPosition caret) {
  model_.Select(anchor, caret);
  AfterSelectionChange();
}

void ResultsMemo::AfterSelectionChange() {
  EnsureCaretVisible();
  RestartCaretBlink();
  viewport()->update();
}

void ResultsMemo::MoveCaret(CaretMotion motion, bool extend) {
  const std::ptrdiff_t pageTurn = model_.MoveCaret(motion, extend, *this);
  if (pageTurn != 0) {
    verticalScrollBar()->setValue(verticalScrollBar()->value() + static_cast<int>(pageTurn));
  }
  AfterSelectionChange();
}

double ResultsMemo::XOf(TextPosition position) const {
  return ShownAt(position.Line, position.Column).XOf(position.Column);
}

std::ptrdiff_t ResultsMemo::ColumnAt(std::ptrdiff_t line, double x) const {
  return ColumnAtX(line, x, QTextLine::CursorBetweenCharacters);
}

std::ptrdiff_t ResultsMemo::NextColumn(std::ptrdiff_t line, std::ptrdiff_t column,
                                       bool word) const {
  // A word step follows the pane's own word rule, as in every view; a character step follows the
  // shaping, which keeps a letter and its combining marks together.
  if (word) return ColumnAfter(model_.Line(line), column, true);
  return ShownAt(line, column).NextColumn(column, QTextLayout::SkipCharacters);
}

std::ptrdiff_t ResultsMemo::PreviousColumn(std::ptrdiff_t line, std::ptrdiff_t column,
                                           bool word) const {
  if (word) return ColumnBefore(model_.Line(line), column, true);
  return ShownAt(line, column).PreviousColumn(column, QTextLayout::SkipCharacters);
}

void ResultsMemo::SelectWordAt(QPointF point) {
  // The character under the mouse, not the boundary nearest to it: a click on the right half of a
  // word's last letter takes that word.
  const TextPosition hit = PositionAt(point);
  const qreal x = point.x() - kMargin + HorizontalOffset();
  model_.SelectWordAt({hit.Line, ColumnAtX(hit.Line, x, QTextLine::CursorOnCharacter)});
  AfterSelectionChange();
}

void ResultsMemo::DragTo(QPointF point) {
  dragPoint_ = point;
  const TextPosition anchor = model_.Anchor();
  SetSelection(anchor, PositionAt(point));
  if (viewport()->rect().contains(point.toPoint())) {
    autoScroll_.stop();
  } else if (!autoScroll_.isActive()) {
    autoScroll_.start(kAutoScrollInterval, this);
  }
}

void ResultsMemo::RestartCaretBlink() {
  caretShown_ = true;
  const int period = QApplication::cursorFlashTime() / 2;
  if (hasFocus() && period > 0) {
    caretBlink_.start(period, this);
  } else {
    caretBlink_.stop();
  }
}

std::optional<ResultsMemo::KeyMotion> ResultsMemo::MotionOf(const QKeyEvent& event) {
  struct Binding {
    QKeySequence::StandardKey Move;
    QKeySequence::StandardKey Select;
    CaretMotion Does;
  };
  static constexpr std::array<Binding, 12> kBindings{{
      {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, CaretMotion::NextChar},
      {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar,
       CaretMotion::PreviousChar},
      {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, CaretMotion::NextWord},
      {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord,
       CaretMotion::PreviousWord},
      {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, CaretMotion::NextLine},
      {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine,
       CaretMotion::PreviousLine},
      {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, CaretMotion::NextPage},
      {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage,
       CaretMotion::PreviousPage},
      {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, CaretMotion::StartOfLine},
      {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, CaretMotion::EndOfLine},
      {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument,
       CaretMotion::StartOfText},
      {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument,
       CaretMotion::EndOfText},
  }};
  for (const Binding& binding : kBindings) {
    if (event.matches(binding.Move)) return KeyMotion{binding.Does, false};
    if (event.matches(binding.Select)) return KeyMotion{binding.Does, true};
  }
  return std::nullopt;
}

bool ResultsMemo::TakesKey(const QKeyEvent& event) {
  return IsEnter(event) || event.matches(QKeySequence::Copy) ||
         event.matches(QKeySequence::SelectAll) || MotionOf(event).has_value();
}

bool ResultsMemo::event(QEvent* event) {
  // The pane's own keys are not shortcuts of the window.
  if (event->type() == QEvent::ShortcutOverride && TakesKey(static_cast<QKeyEvent&>(*event))) {
    event->accept();
    return true;
  }
  return QAbstractScrollArea::event(event);
}

void ResultsMemo::keyPressEvent(QKeyEvent* event) {
  event->accept();
  if (IsEnter(*event)) return;
  if (event->matches(QKeySequence::Copy)) {
    Copy();
    return;
  }
  if (event->matches(QKeySequence::SelectAll)) {
    SelectAll();
    return;
  }
  if (const std::optional<KeyMotion> motion = MotionOf(*event)) {
    Flush();
    MoveCaret(motion->Does, motion->Extend);
    return;
  }
  event->ignore();
}

void ResultsMemo::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  Flush();
  const QPointF point = event->position();
  const bool tripleClick =
      sinceDoubleClick_.isValid() &&
      sinceDoubleClick_.elapsed() < QApplication::doubleClickInterval() &&
      (point - doubleClickPoint_).manhattanLength() < QApplication::startDragDistance();
  sinceDoubleClick_.invalidate();
  if (tripleClick) {
    // The whole line with its break, as text controls do.
    const qsizetype line = PositionAt(point).Line;
    SetSelection({line, 0}, line < LineCount() ? TextPosition{line + 1, 0} : TextPosition{line, 0});
    return;
  }
  const TextPosition hit = PositionAt(point);
  SetSelection(event->modifiers() & Qt::ShiftModifier ? model_.Anchor() : hit, hit);
  selectingByMouse_ = true;
  dragPoint_ = point;
}

void ResultsMemo::mouseMoveEvent(QMouseEvent* event) {
  if (selectingByMouse_ && (event->buttons() & Qt::LeftButton)) DragTo(event->position());
}

void ResultsMemo::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  autoScroll_.stop();
  const bool selected = selectingByMouse_ || sinceDoubleClick_.isValid();
  selectingByMouse_ = false;
  // What the mouse selects is offered to the middle button, where the system has that.
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (selected && HasSelection() && clipboard->supportsSelection()) {
    clipboard->setText(SelectedText(), QClipboard::Selection);
  }
}

void ResultsMemo::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  Flush();
  selectingByMouse_ = false;
  SelectWordAt(event->position());
  doubleClickPoint_ = event->position();
  sinceDoubleClick_.start();
}

void ResultsMemo::SetMenuTexts(const QString& copy, const QString& selectAll) {
  copyText_ = copy;
  selectAllText_ = selectAll;
}

void ResultsMemo::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  QAction* copy = menu.addAction(copyText_, this, [this] { Copy(); });
  copy->setShortcut(QKeySequence::Copy);
  copy->setEnabled(HasSelection());
  menu.addSeparator();
  QAction* all = menu.addAction(selectAllText_, this, [this] { SelectAll(); });
  all->setShortcut(QKeySequence::SelectAll);
  all->setEnabled(LineCount() > 0);
  menu.exec(event->globalPos());
}

void ResultsMemo::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  RestartCaretBlink();
  viewport()->update();
}

void ResultsMemo::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  caretBlink_.stop();
  viewport()->update();
}

void ResultsMemo::timerEvent(QTimerEvent* event) {
  if (event->timerId() == caretBlink_.timerId()) {
    caretShown_ = !caretShown_;
    viewport()->update();
  } else if (event->timerId() == autoScroll_.timerId()) {
    DragTo(dragPoint_);
  } else {
    QAbstractScrollArea::timerEvent(event);
  }
}

void ResultsMemo::paintEvent(QPaintEvent* event) {
  const qsizetype first = verticalScrollBar()->value();
  const qsizetype last = scroll_.LastDrawnLine(first, LineCount(), viewport()->height());
  const qreal offset = HorizontalOffset();
  const qreal inLine = offset - kMargin;  // the viewport's left edge, from the lines' start
  // Widening the range first lets a line drawn now be scrolled to its end.
  for (qsizetype line = first; line <= last; ++line) {
    NoteExactWidth(line, ShownAtX(line, inLine));
  }

  QPainter painter(viewport());
  painter.setPen(palette().color(QPalette::Text));
  const TextPosition from = model_.SelectionStart();
  const TextPosition to = model_.SelectionEnd();
  const TextPosition caret = model_.Caret();
  QTextCharFormat selected;
  selected.setBackground(palette().brush(QPalette::Highlight));
  selected.setForeground(palette().brush(QPalette::HighlightedText));
  const QRect dirty = event->rect();
  for (qsizetype line = first; line <= last; ++line) {
    const int top = scroll_.TopOf(line, first);
    if (top > dirty.bottom() || top + lineHeight_ <= dirty.top()) continue;
    const ShownLine& shown = ShownAtX(line, inLine);
    // Where the line's start would be drawn: far to the left of the viewport in a long line.
    const QPointF origin(-inLine, top);
    qsizetype start = 0;
    qsizetype end = 0;
    if (from < to && from.Line <= line && line <= to.Line) {
      start = line == from.Line ? from.Column : 0;
      end = line == to.Line ? to.Column : LineLength(line);
      // A selected line break shows as a space's width of highlight after the text.
      if (line < to.Line && shown.End() == LineLength(line)) {
        painter.fillRect(QRectF(origin.x() + shown.X() + shown.Width(), top,
                                QFontMetricsF(shown.Font()).horizontalAdvance(u' '), lineHeight_),
                         selected.background());
      }
    }
    shown.Draw(painter, origin, start, end, selected);
    if (line == caret.Line && caretShown_ && hasFocus() && shown.Start() <= caret.Column &&
        caret.Column <= shown.End()) {
      shown.DrawCursor(painter, origin, caret.Column);
    }
  }
}

void ResultsMemo::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

void ResultsMemo::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange && widths_ != nullptr) {
    ReadFontMetrics();
    UpdateScrollBars();
    viewport()->update();
  }
}

void ResultsMemo::scrollContentsBy(int, int) { viewport()->update(); }

}  // namespace korvane
